#!/usr/bin/python3
"""A real SMTP server on 127.0.0.1 for the tests of the certified-mail sending (aiosmtpd).

Modes:
  plain     SMTP without TLS
  starttls  SMTP that offers STARTTLS and refuses mail before it
  tls       implicit TLS: the connection starts encrypted
  silent    accepts connections and never answers (for the client's time-outs)

With --user and --password the server offers AUTH (LOGIN and PLAIN unless --mechanisms says
otherwise), requires it before MAIL, and accepts only that user and password. Recipients
given with --refuse (repeatable) are refused at RCPT.

Every message received is kept in --folder as message-NNN.eml (the DATA bytes exactly as
received, dot-stuffing removed) and message-NNN.json (envelope, session and the message as
Python's email package reads it). The JSON file is written last, under a temporary name and
then renamed, so a reader that sees it sees a complete message.

When it listens the server prints "PORT <n>" on a line of its own; it runs until killed.
"""

import argparse
import asyncio
import base64
import json
import logging
import os
import ssl
import sys
import warnings
from email import policy
from email.parser import BytesParser

from aiosmtpd.smtp import SMTP, AuthResult, LoginPassword


def describe_message(raw):
    message = BytesParser(policy=policy.default).parsebytes(raw)
    body = message.get_body(preferencelist=("plain",))
    attachments = []
    for part in message.iter_attachments():
        payload = part.get_payload(decode=True) or b""
        attachments.append({
            "filename": part.get_filename(),
            "content_type": part.get_content_type(),
            "transfer_encoding": str(part.get("Content-Transfer-Encoding", "")),
            "data": base64.b64encode(payload).decode("ascii"),
        })
    defects = [type(d).__name__ for d in message.defects]
    for part in message.walk():
        defects += [type(d).__name__ for d in part.defects]
    return {
        "subject": str(message["Subject"]) if message["Subject"] is not None else None,
        "from": str(message["From"]) if message["From"] is not None else None,
        "to": [address.addr_spec for address in message["To"].addresses] if message["To"] is not None else [],
        "date": str(message["Date"]) if message["Date"] is not None else None,
        "message_id": str(message["Message-ID"]) if message["Message-ID"] is not None else None,
        "mime_version": str(message["MIME-Version"]) if message["MIME-Version"] is not None else None,
        "content_type": message.get_content_type(),
        "body": body.get_content() if body is not None else None,
        "body_content_type": body.get("Content-Type", "") if body is not None else None,
        "attachments": attachments,
        "defects": defects,
    }


class Keeper:
    def __init__(self, folder, refused):
        self.folder = folder
        self.refused = refused
        self.count = 0

    async def handle_RCPT(self, server, session, envelope, address, rcpt_options):
        if address in self.refused:
            return "550 5.1.1 Recipient address rejected: " + address
        envelope.rcpt_tos.append(address)
        return "250 OK"

    async def handle_DATA(self, server, session, envelope):
        self.count += 1
        base = os.path.join(self.folder, "message-%03d" % self.count)
        raw = envelope.original_content
        with open(base + ".eml", "wb") as f:
            f.write(raw)
        ssl_object = server.transport.get_extra_info("ssl_object") if server.transport else None
        record = {
            "mail_from": envelope.mail_from,
            "rcpt_tos": envelope.rcpt_tos,
            "ehlo": session.host_name,
            "tls": ssl_object is not None,
            "tls_version": ssl_object.version() if ssl_object is not None else None,
            "auth_mechanism": getattr(session, "velardo_mechanism", None),
            "authenticated": bool(session.authenticated),
            "raw_file": os.path.basename(base + ".eml"),
            "message": describe_message(raw),
        }
        with open(base + ".json.tmp", "w", encoding="utf-8") as f:
            json.dump(record, f, ensure_ascii=False, indent=1)
        os.replace(base + ".json.tmp", base + ".json")
        return "250 Message accepted for delivery"


def make_authenticator(user, password):
    def authenticator(server, session, envelope, mechanism, auth_data):
        session.velardo_mechanism = mechanism
        accepted = (isinstance(auth_data, LoginPassword)
                    and auth_data.login == user.encode("utf-8")
                    and auth_data.password == password.encode("utf-8"))
        return AuthResult(success=accepted, handled=False)
    return authenticator


async def silent_client(reader, writer):
    try:
        while await reader.read(4096):
            pass
    finally:
        writer.close()


async def main():
    # The server's own warnings (AUTH without TLS is wanted here) would only clutter the tests.
    warnings.simplefilter("ignore")
    logging.getLogger("mail.log").setLevel(logging.ERROR)
    parser = argparse.ArgumentParser()
    parser.add_argument("--mode", choices=["plain", "starttls", "tls", "silent"], default="plain")
    parser.add_argument("--port", type=int, default=0)
    parser.add_argument("--folder", required=True)
    parser.add_argument("--cert")
    parser.add_argument("--key")
    parser.add_argument("--user")
    parser.add_argument("--password")
    parser.add_argument("--mechanisms", default="LOGIN,PLAIN")
    parser.add_argument("--refuse", action="append", default=[], help="a recipient to refuse (repeatable)")
    options = parser.parse_args()

    loop = asyncio.get_running_loop()
    if options.mode == "silent":
        server = await asyncio.start_server(silent_client, "127.0.0.1", options.port)
    else:
        context = None
        if options.mode in ("starttls", "tls"):
            context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
            context.load_cert_chain(options.cert, options.key)
        keeper = Keeper(options.folder, set(options.refuse))
        auth = {}
        if options.user is not None:
            offered = set(options.mechanisms.split(","))
            auth = {
                "authenticator": make_authenticator(options.user, options.password or ""),
                "auth_required": True,
                "auth_require_tls": False,
                "auth_exclude_mechanism": [m for m in ("LOGIN", "PLAIN") if m not in offered],
            }

        def factory():
            return SMTP(keeper,
                        hostname="velardo-test",
                        tls_context=context if options.mode == "starttls" else None,
                        require_starttls=options.mode == "starttls",
                        loop=loop,
                        **auth)

        server = await loop.create_server(factory, "127.0.0.1", options.port,
                                          ssl=context if options.mode == "tls" else None)

    port = server.sockets[0].getsockname()[1]
    print("PORT %d" % port, flush=True)
    async with server:
        await server.serve_forever()


if __name__ == "__main__":
    try:
        asyncio.run(main())
    except KeyboardInterrupt:
        sys.exit(0)
