// SPDX-FileCopyrightText: 2026 tyrecalc developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// node web_paint.js ROUNDS SITE...
//
// Serves each SITE folder on 127.0.0.1 (its precompressed .gz files sent as
// gzip, as a server that has them would) and loads each page in headless
// chromium ROUNDS times, the sites' order alternating from round to round,
// with the browser's cache off, so every load fetches and compiles the
// program again. Prints, for each round, the milliseconds from the start of
// navigation to the page's first WebGL draw: the first frame in which Qt
// shows the window. One line a round: the times, in the order of the SITEs.
"use strict";
const childProcess = require("child_process");
const fs = require("fs");
const http = require("http");
const os = require("os");
const path = require("path");

const [rounds, ...sites] = process.argv.slice(2);
const types = {".html": "text/html", ".js": "text/javascript", ".wasm": "application/wasm", ".png": "image/png"};

function serve(folder) {
    const server = http.createServer((request, response) => {
        const name = path.basename(new URL(request.url, "http://127.0.0.1").pathname) || "index.html";
        const file = path.join(folder, name);
        const headers = {"Content-Type": types[path.extname(name)] || "application/octet-stream", "Cache-Control": "no-store"};
        let body;
        if (fs.existsSync(file + ".gz")) {
            body = fs.readFileSync(file + ".gz");
            headers["Content-Encoding"] = "gzip";
        } else if (fs.existsSync(file)) {
            body = fs.readFileSync(file);
        } else {
            response.writeHead(404).end();
            return;
        }
        response.writeHead(200, headers).end(body);
    });
    return new Promise(resolve => server.listen(0, "127.0.0.1", () => resolve(server)));
}

// Chromium's DevTools protocol over a pipe: JSON messages ended by a NUL.
// The browser's profile and its own temporary folders (its singleton
// socket's) in one folder, removed as the run ends, however it ends.
function browser() {
    const home = fs.mkdtempSync(path.join(os.tmpdir(), "tyrecalc-bench-"));
    const profile = path.join(home, "profile");
    const temporary = path.join(home, "tmp");
    fs.mkdirSync(temporary);
    const flags = ["--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
        "--disable-background-networking", "--disable-component-update", "--disable-sync",
        "--enable-unsafe-swiftshader", "--user-data-dir=" + profile, "--remote-debugging-pipe", "about:blank"];
    if (process.geteuid() === 0)
        flags.unshift("--no-sandbox");
    // A process group of its own, so that every process it starts ends
    // with it.
    const child = childProcess.spawn("chromium", flags, {detached: true, env: {...process.env, TMPDIR: temporary},
        stdio: ["ignore", "ignore", "ignore", "pipe", "pipe"]});
    const remove = () => {
        try {
            process.kill(-child.pid, "SIGKILL");
        } catch {
            // Every one of them has ended already.
        }
        fs.rmSync(home, {recursive: true, force: true});
    };
    process.on("exit", remove);
    for (const name of ["SIGINT", "SIGTERM"])
        process.on(name, () => process.exit(1));
    let id = 0;
    const waiting = new Map();
    let buffer = "";
    child.stdio[4].on("data", chunk => {
        buffer += chunk.toString();
        let end;
        while ((end = buffer.indexOf("\0")) >= 0) {
            const message = JSON.parse(buffer.slice(0, end));
            buffer = buffer.slice(end + 1);
            if (message.id && waiting.has(message.id)) {
                const {resolve, reject} = waiting.get(message.id);
                waiting.delete(message.id);
                if (message.error)
                    reject(new Error(JSON.stringify(message.error)));
                else
                    resolve(message.result);
            }
        }
    });
    const send = (method, params = {}, sessionId) => new Promise((resolve, reject) => {
        waiting.set(++id, {resolve, reject});
        child.stdio[3].write(JSON.stringify({id, method, params, sessionId}) + "\0");
    });
    const exited = new Promise(resolve => child.on("exit", resolve));
    const close = async () => {
        child.kill();
        await exited;
        remove();
    };
    return {send, close};
}

// Runs before the page's own scripts: notes when the first WebGL draw call
// comes.
const hook = `(() => {
    const getContext = HTMLCanvasElement.prototype.getContext;
    HTMLCanvasElement.prototype.getContext = function (...args) {
        const context = getContext.apply(this, args);
        if (context && context.drawArrays && !context.__timed) {
            context.__timed = true;
            for (const name of ["drawArrays", "drawElements"]) {
                const draw = context[name].bind(context);
                context[name] = (...drawArgs) => {
                    if (window.__firstDraw === undefined)
                        window.__firstDraw = performance.now();
                    return draw(...drawArgs);
                };
            }
        }
        return context;
    };
})();`;

async function firstDraw(chrome, url) {
    const {targetId} = await chrome.send("Target.createTarget", {url: "about:blank"});
    const {sessionId} = await chrome.send("Target.attachToTarget", {targetId, flatten: true});
    await chrome.send("Network.enable", {}, sessionId);
    await chrome.send("Network.setCacheDisabled", {cacheDisabled: true}, sessionId);
    await chrome.send("Page.enable", {}, sessionId);
    await chrome.send("Page.addScriptToEvaluateOnNewDocument", {source: hook}, sessionId);
    await chrome.send("Page.navigate", {url}, sessionId);
    const deadline = Date.now() + 60000;
    for (;;) {
        const {result} = await chrome.send("Runtime.evaluate", {expression: "window.__firstDraw", returnByValue: true}, sessionId);
        if (typeof result.value === "number") {
            await chrome.send("Target.closeTarget", {targetId});
            return result.value;
        }
        if (Date.now() > deadline)
            throw new Error(url + " drew nothing within a minute");
        await new Promise(resolve => setTimeout(resolve, 5));
    }
}

(async () => {
    const servers = await Promise.all(sites.map(serve));
    const urls = servers.map(server => `http://127.0.0.1:${server.address().port}/index.html`);
    const chrome = browser();
    try {
        // One load of each first, not counted: the browser's own start.
        for (const url of urls)
            await firstDraw(chrome, url);
        for (let round = 0; round < Number(rounds); ++round) {
            const order = urls.map((url, i) => i);
            if (round % 2)
                order.reverse();
            const times = [];
            for (const i of order)
                times[i] = await firstDraw(chrome, urls[i]);
            console.log(times.map(t => t.toFixed(1)).join(" "));
        }
    } finally {
        await chrome.close();
        servers.forEach(server => server.close());
    }
})().catch(error => {
    console.error("web_paint.js: " + error.message);
    process.exit(1);
});
