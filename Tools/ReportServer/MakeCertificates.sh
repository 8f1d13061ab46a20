#!/bin/sh
# Makes the test report server's certificates in OUTDIR: a test authority (ca.pem), a
# server certificate for localhost signed by it, one for another name signed by it, and an
# untrusted self-signed one for localhost. Each key is <name>.key beside <name>.pem.
set -eu
out=$1
mkdir -p "$out"
cd "$out"
curve="-newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes"

openssl req -x509 $curve -keyout ca.key -out ca.pem -days 3650 -subj "/CN=Zor Test Authority" \
  -addext "basicConstraints=critical,CA:TRUE" -addext "keyUsage=critical,keyCertSign,cRLSign" 2>/dev/null

signed() {
  name=$1 host=$2 alt=$3
  printf 'basicConstraints=CA:FALSE\nextendedKeyUsage=serverAuth\nsubjectAltName=%s\n' "$alt" > "$name.ext"
  openssl req -new $curve -keyout "$name.key" -out "$name.csr" -subj "/CN=$host" 2>/dev/null
  openssl x509 -req -in "$name.csr" -CA ca.pem -CAkey ca.key -CAcreateserial -days 3650 \
    -extfile "$name.ext" -out "$name.pem" 2>/dev/null
  rm -f "$name.csr" "$name.ext"
}
signed localhost localhost "DNS:localhost,IP:127.0.0.1"
signed othername other.invalid "DNS:other.invalid"

openssl req -x509 $curve -keyout untrusted.key -out untrusted.pem -days 3650 -subj "/CN=localhost" \
  -addext "subjectAltName=DNS:localhost,IP:127.0.0.1" 2>/dev/null
rm -f ca.srl
