#!/bin/sh
# Stand-in for the agency's signing program in tests: wraps FLOW in a CMS signed message with
# the content inside, signed with CERT and KEY, and writes it as FOLDER/<flow name>.p7m (DER,
# or PEM with --pem). The file appears in one rename, as a finished signature would.
#   sign_flow.sh [--pem] FLOW FOLDER CERT KEY
set -eu
form=DER
if [ "${1:-}" = "--pem" ]; then form=PEM; shift; fi
flow=$1 folder=$2 cert=$3 key=$4
target="$folder/$(basename "$flow").p7m"
openssl cms -sign -binary -nodetach -in "$flow" -signer "$cert" -inkey "$key" -outform "$form" -out "$target.part"
mv "$target.part" "$target"
