// A small static file server for the browser build, for tests and for trying the
// game by hand:  node web/tests/serve.mjs [DIR] [--host 127.0.0.1] [--port 8080]
// DIR defaults to build/web/site. Only files under DIR are served.
import { createServer } from "node:http";
import { createReadStream, promises as fs } from "node:fs";
import path from "node:path";
import { fileURLToPath } from "node:url";

const TYPES = {
  ".html": "text/html; charset=utf-8",
  ".js": "text/javascript; charset=utf-8",
  // The browser compiles wasm while it downloads only when served with its own type.
  ".wasm": "application/wasm",
  ".data": "application/octet-stream",
  ".png": "image/png",
  ".json": "application/json",
  ".webmanifest": "application/manifest+json",
};

export const defaultSite = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "../../build/web/site");

// Starts serving `root`; resolves to { url, close() } once listening.
export function startServer(root = defaultSite, { host = "127.0.0.1", port = 0 } = {}) {
  const base = path.resolve(root);
  const server = createServer(async (request, response) => {
    try {
      const url = new URL(request.url, "http://localhost");
      let relative = decodeURIComponent(url.pathname);
      if (relative.endsWith("/")) relative += "index.html";
      const file = path.resolve(base, "." + relative);
      if (file !== base && !file.startsWith(base + path.sep)) throw Object.assign(new Error("outside"), { code: "ENOENT" });
      const stat = await fs.stat(file);
      if (!stat.isFile()) throw Object.assign(new Error("not a file"), { code: "ENOENT" });
      response.writeHead(200, {
        "Content-Type": TYPES[path.extname(file)] || "application/octet-stream",
        "Content-Length": stat.size,
        "Cache-Control": "no-cache",
      });
      if (request.method === "HEAD") return response.end();
      createReadStream(file).pipe(response);
    } catch (error) {
      const missing = error.code === "ENOENT" || error instanceof URIError;
      response.writeHead(missing ? 404 : 500, { "Content-Type": "text/plain" });
      response.end(missing ? "not found\n" : "server error\n");
    }
  });
  return new Promise((resolve, reject) => {
    server.once("error", reject);
    server.listen(port, host, () => {
      const address = server.address();
      resolve({
        url: `http://${host}:${address.port}/`,
        // Kept-alive connections too: a closed server refuses every request at once.
        close: () =>
          new Promise((done) => {
            server.close(done);
            server.closeAllConnections();
          }),
      });
    });
  });
}

if (process.argv[1] && path.resolve(process.argv[1]) === fileURLToPath(import.meta.url)) {
  const args = process.argv.slice(2);
  const option = (name, fallback) => {
    const at = args.indexOf(name);
    if (at < 0) return fallback;
    const value = args[at + 1];
    args.splice(at, 2);
    return value;
  };
  const host = option("--host", "127.0.0.1");
  const port = Number(option("--port", "8080"));
  const root = args[0] || defaultSite;
  const { url } = await startServer(root, { host, port });
  console.log(`serving ${root} at ${url}`);
}
