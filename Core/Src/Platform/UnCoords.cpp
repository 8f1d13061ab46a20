#include "Core.h"

const FGlobalMath GMath;

namespace
{
constexpr double RotatorToRadians = 3.14159265358979323846 * 2.0 / 65536.0;

// The rows of the turn through R: world = Turn * local.
struct FTurn
{
	double M[3][3];

	explicit FTurn(const FRotator& R)
	{
		const double CY = std::cos((R.Yaw & 65535) * RotatorToRadians), SY = std::sin((R.Yaw & 65535) * RotatorToRadians);
		const double CP = std::cos((R.Pitch & 65535) * RotatorToRadians),
					 SP = std::sin((R.Pitch & 65535) * RotatorToRadians);
		const double CR = std::cos((R.Roll & 65535) * RotatorToRadians), SR = std::sin((R.Roll & 65535) * RotatorToRadians);
		// Columns: the turned X, Y and Z axes.
		const double X[3] = {CP * CY, CP * SY, SP};
		const double Y[3] = {-CR * SY - SR * SP * CY, CR * CY - SR * SP * SY, SR * CP};
		const double Z[3] = {SR * SY - CR * SP * CY, -SR * CY - CR * SP * SY, CR * CP};
		for (int i = 0; i < 3; ++i)
		{
			M[i][0] = X[i];
			M[i][1] = Y[i];
			M[i][2] = Z[i];
		}
	}
};

FVector Apply(const double M[3][3], const FVector& V, bool bTransposed)
{
	double R[3];
	for (int i = 0; i < 3; ++i)
	{
		const double A = bTransposed ? M[0][i] : M[i][0];
		const double B = bTransposed ? M[1][i] : M[i][1];
		const double C = bTransposed ? M[2][i] : M[i][2];
		R[i] = A * V.X + B * V.Y + C * V.Z;
	}
	return FVector((FLOAT)R[0], (FLOAT)R[1], (FLOAT)R[2]);
}

// Axes as the rows of a matrix A; the product turns A into Turn * A (bTransposed: Turn^T * A).
FCoords Turned(const FCoords& C, const FRotator& R, bool bTransposed)
{
	const FTurn T(R);
	FCoords Result;
	// Column j of A is (XAxis[j], YAxis[j], ZAxis[j]); turning the rows of the product means
	// turning each column.
	const FVector Col[3] = {FVector(C.XAxis.X, C.YAxis.X, C.ZAxis.X), FVector(C.XAxis.Y, C.YAxis.Y, C.ZAxis.Y),
		FVector(C.XAxis.Z, C.YAxis.Z, C.ZAxis.Z)};
	FVector Out[3];
	for (int j = 0; j < 3; ++j)
		Out[j] = Apply(T.M, Col[j], bTransposed);
	Result.XAxis = FVector(Out[0].X, Out[1].X, Out[2].X);
	Result.YAxis = FVector(Out[0].Y, Out[1].Y, Out[2].Y);
	Result.ZAxis = FVector(Out[0].Z, Out[1].Z, Out[2].Z);
	Result.Origin = Apply(T.M, C.Origin, bTransposed);
	return Result;
}

INT RadiansToRotator(double Angle)
{
	const double Units = Angle / RotatorToRadians;
	return (INT)std::lround(Units) & 65535;
}
} // namespace

FVector FVector::TransformVectorBy(const FCoords& Coords) const
{
	return FVector(*this | Coords.XAxis, *this | Coords.YAxis, *this | Coords.ZAxis);
}

FCoords FCoords::operator*(const FRotator& R) const
{
	return Turned(*this, R, false);
}

FCoords FCoords::operator/(const FRotator& R) const
{
	return Turned(*this, R, true);
}

FCoords FCoords::operator*(const FCoords& Other) const
{
	return FCoords((Origin - Other.Origin).TransformVectorBy(Other), XAxis.TransformVectorBy(Other),
		YAxis.TransformVectorBy(Other), ZAxis.TransformVectorBy(Other));
}

FCoords FCoords::Transpose() const
{
	FCoords Result(FVector(), FVector(XAxis.X, YAxis.X, ZAxis.X), FVector(XAxis.Y, YAxis.Y, ZAxis.Y),
		FVector(XAxis.Z, YAxis.Z, ZAxis.Z));
	Result.Origin = -Origin.TransformVectorBy(Result);
	return Result;
}

FRotator FCoords::OrthoRotation() const
{
	const double Yaw = std::atan2((double)XAxis.Y, (double)XAxis.X);
	const double Pitch = std::atan2((double)XAxis.Z, std::sqrt((double)XAxis.X * XAxis.X + (double)XAxis.Y * XAxis.Y));
	// The Y and Z axes of the frame with the same yaw and pitch and no roll.
	const FCoords Plain = GMath.UnitCoords / FRotator(RadiansToRotator(Pitch), RadiansToRotator(Yaw), 0);
	const double Roll = std::atan2((double)(YAxis | Plain.ZAxis), (double)(YAxis | Plain.YAxis));
	FRotator Result(RadiansToRotator(Pitch), RadiansToRotator(Yaw), RadiansToRotator(Roll));
	return Result;
}
