# A local RFC 3161 time-stamp server for the signing tests: `openssl ts` answers each request with a
# time stamp signed by a throwaway time-stamping certificate. Sourced by the test scripts.
#   start_time_stamp_server DIR   makes DIR/cert.pem (the certificate to check the time stamps
#                                 against) and sets $time_stamp_url
#   stop_time_stamp_server

time_stamp_server_pid=

start_time_stamp_server() {
    local dir=$1
    mkdir -p "$dir"
    openssl req -x509 -newkey rsa:3072 -sha256 -days 30 -nodes -subj "/CN=Tarnwhistle test time stamps" \
        -addext "keyUsage=critical,digitalSignature" -addext "extendedKeyUsage=critical,timeStamping" \
        -keyout "$dir/key.pem" -out "$dir/cert.pem" 2>/dev/null || return 1
    echo 01 >"$dir/serial"
    cat >"$dir/tsa.cnf" <<CONFIG
[ tsa ]
default_tsa = test_tsa
[ test_tsa ]
serial = $dir/serial
signer_cert = $dir/cert.pem
certs = $dir/cert.pem
signer_key = $dir/key.pem
signer_digest = sha256
default_policy = 1.3.6.1.4.1.4146.2.3
digests = sha256, sha384, sha512
accuracy = secs:1
ess_cert_id_alg = sha256
CONFIG
    rm -f "$dir/port"
    python3 - "$dir" <<'PYTHON' >"$dir/server.log" 2>&1 &
import http.server, subprocess, sys, tempfile, os

folder = sys.argv[1]

class TimeStamps(http.server.BaseHTTPRequestHandler):
    def do_POST(self):
        query = self.rfile.read(int(self.headers["Content-Length"]))
        with tempfile.TemporaryDirectory() as work:
            with open(os.path.join(work, "query"), "wb") as f:
                f.write(query)
            subprocess.run(["openssl", "ts", "-reply", "-config", os.path.join(folder, "tsa.cnf"),
                            "-queryfile", os.path.join(work, "query"), "-out", os.path.join(work, "reply")],
                           check=True)
            with open(os.path.join(work, "reply"), "rb") as f:
                reply = f.read()
        self.send_response(200)
        self.send_header("Content-Type", "application/timestamp-reply")
        self.send_header("Content-Length", str(len(reply)))
        self.end_headers()
        self.wfile.write(reply)

server = http.server.HTTPServer(("127.0.0.1", 0), TimeStamps)
with open(os.path.join(folder, "port.new"), "w") as f:
    f.write(str(server.server_address[1]))
os.rename(os.path.join(folder, "port.new"), os.path.join(folder, "port"))
server.serve_forever()
PYTHON
    time_stamp_server_pid=$!
    local tries
    for ((tries = 0; tries < 100; tries++)); do
        [[ -f $dir/port ]] && break
        sleep 0.05
    done
    [[ -f $dir/port ]] || { cat "$dir/server.log" >&2; return 1; }
    time_stamp_url=http://127.0.0.1:$(cat "$dir/port")/
}

stop_time_stamp_server() {
    [[ -z $time_stamp_server_pid ]] || kill "$time_stamp_server_pid" 2>/dev/null
    time_stamp_server_pid=
}
