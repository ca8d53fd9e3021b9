#!/usr/bin/env bash
# Starts the development cloud server on 127.0.0.1 with one seeded account,
# for manual runs of the program's sign-in and cloud features.
#   scripts/devserver.sh [folder] [-- extra server options]
# The folder (default ~/.cache/kelvra-devserver) keeps the server's data, its
# certificate (made here on first use, never part of the tree), the seed with
# a consumer key and secret drawn on first use, the key that signs the
# installer list, and platform_services.ini (with the public half of that key),
# which the program reads when KVL_PLATFORM_SERVICES_INI names it.
# The server ends with Ctrl-C or when its standard input closes.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${KVL_BUILD_DIR:-$root/build}
folder=${1:-${XDG_CACHE_HOME:-$HOME/.cache}/kelvra-devserver}
[ $# -gt 0 ] && shift
[ "${1:-}" = "--" ] && shift
port=${KVL_DEVSERVER_PORT:-8443}
server=$build/bin/kvl_cloud_devserver
email=${KVL_DEVSERVER_EMAIL:-developer@example.test}
password=${KVL_DEVSERVER_PASSWORD:-kelvra-dev}

if [ ! -x "$server" ]; then
  echo "devserver.sh: $server is missing; build it with: cmake --build $build --target kvl_cloud_devserver" >&2
  exit 1
fi
mkdir -p "$folder"
chmod 700 "$folder"

if [ ! -f "$folder/server.crt" ] || [ ! -f "$folder/server.key" ]; then
  openssl req -x509 -newkey rsa:2048 -nodes -days 30 -subj /CN=127.0.0.1 \
    -addext subjectAltName=IP:127.0.0.1 -keyout "$folder/server.key" -out "$folder/server.crt" 2>/dev/null
  chmod 600 "$folder/server.key"
fi

# The key that signs the installer list; the program checks the list with its public half.
if [ ! -f "$folder/installer-list.key" ]; then
  openssl genpkey -algorithm ed25519 -out "$folder/installer-list.key" 2>/dev/null
  chmod 600 "$folder/installer-list.key"
fi
listKey=$(openssl pkey -in "$folder/installer-list.key" -pubout -outform DER | tail -c 32 | base64)

if [ ! -f "$folder/seed.json" ]; then
  key=kelvra-dev-$(openssl rand -hex 8)
  secret=$(openssl rand -hex 32)
  umask 077
  cat >"$folder/seed.json" <<JSON
{
  "users": [{"id": "dev1", "email": "$email", "password": "$password",
             "loginName": "developer", "firstName": "Dev", "lastName": "Eloper"}],
  "consumers": [{"key": "$key", "secret": "$secret"}],
  "galleryTermsAccepted": ["dev1"],
  "installers": ["0.0.0.0"],
  "storageQuota": 10737418240,
  "metering": {"dev1": {"user-accounts": [{"jobs": [{"available-services": ["kelvra", "skylet"],
                                                       "available": 500, "quota": 1000}]}]}},
  "prices": {"kelvra": {"draft": 10, "standard": 20, "maximum": 40}}
}
JSON
fi

# The consumer values the program is deployed with: the seed's first consumer.
key=$(sed -n 's/.*"consumers": \[{"key": "\([^"]*\)", "secret": "\([^"]*\)"}.*/\1/p' "$folder/seed.json")
secret=$(sed -n 's/.*"consumers": \[{"key": "\([^"]*\)", "secret": "\([^"]*\)"}.*/\2/p' "$folder/seed.json")
umask 077
cat >"$folder/platform_services.ini" <<INI
[webservices]
server0=https://127.0.0.1:$port
server1=https://127.0.0.1:$port
server2=https://127.0.0.1:$port
cafile=$folder/server.crt
consumerKey0=$key
consumerSecret0=$secret
consumerKey1=$key
consumerSecret1=$secret
consumerKey2=$key
consumerSecret2=$secret

[tessly]
auth0=https://127.0.0.1:$port
auth1=https://127.0.0.1:$port
auth2=https://127.0.0.1:$port
auth3=https://127.0.0.1:$port
storage0=https://127.0.0.1:$port
storage1=https://127.0.0.1:$port
storage2=https://127.0.0.1:$port
storage3=https://127.0.0.1:$port
metering0=https://127.0.0.1:$port
metering1=https://127.0.0.1:$port
metering2=https://127.0.0.1:$port
metering3=https://127.0.0.1:$port
cafile=$folder/server.crt

[cloud]
photoscene0=https://127.0.0.1:$port
photoscene1=https://127.0.0.1:$port
photoscene2=https://127.0.0.1:$port
gallery0=https://127.0.0.1:$port
gallery1=https://127.0.0.1:$port
gallery2=https://127.0.0.1:$port
viewer0=https://127.0.0.1:$port
viewer1=https://127.0.0.1:$port
viewer2=https://127.0.0.1:$port
cafile=$folder/server.crt

[updates]
installerListKey=$listKey
INI

echo "Seeded account: $email / $password (change with KVL_DEVSERVER_EMAIL and KVL_DEVSERVER_PASSWORD before the first run)"
echo "Consumer key and secret: in $folder/seed.json"
echo "Point the program at it: KVL_PLATFORM_SERVICES_INI=$folder/platform_services.ini"
exec "$server" --port "$port" --data "$folder/data" --seed "$folder/seed.json" \
  --tls-cert "$folder/server.crt" --tls-key "$folder/server.key" --installer-key "$folder/installer-list.key" "$@"
