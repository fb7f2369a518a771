// SPDX-FileCopyrightText: 2026 tyrecalc developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// node web_paint.js ROUNDS PAGE FLOOR OUT [VIEW...]
//
// First visits of the page (the site folder PAGE) and of its floor (FLOOR),
// each in a fresh headless chromium with a fresh profile, in ROUNDS rounds.
// A round loads both once in each view and network below, the two taking
// turns going first (only the VIEWs named, if any). Both sites are served
// by web_serve.py on 127.0.0.1, their .gz copies sent as gzip.
//
// For each load, in OUT/VIEW-NAME.runs (NAME "page" or "floor"), a line of
// key=value fields for paired_ratios.py:
//   paint    ms from the start of navigation until the window is on screen:
//            the last of the first paints of the window's picture and of
//            each of its elements that has text in the page as served (the
//            browser's Element Timing; text is painted only once its font
//            has loaded)
//   fcp      the browser's first contentful paint
//   font, regular, picture, wasm  when the bold and the regular face's
//            files, the picture and the .wasm had arrived (-1: not yet at
//            the paint)
//   bytes    every response the server sent while the visit fetched, until
//            the network had been quiet for a second after the load event,
//            the service worker's install and its own fetches included,
//            counted whole (status line, headers, body as sent)
//   requests the number of those responses
// and, for the page in the "desktop" view, where the bench types at once:
//   keys     ms from the paint until the first key reached Text1 (the bench
//            clicks it and types 205 as soon as it sees the paint, and
//            stops if the field does not then hold 205)
//   ready    ms from the paint until the core had written its model into
//            the page (the labels written once it has loaded)
//   compute  ms from the paint until Label4 showed 64.75, with the typical
//            sizes typed and "compute diam" pressed as soon as the paint
//            was seen
//   pressed  ms from the paint until that press reached the page
// OUT/VIEW-NAME.files: the responses of each load, "round path status bytes
// asker" (the page, the browser for the manifest, or the service worker);
// OUT/VIEW-NAME.last: which element painted last, "round id"; and in the
// views with a throttled network, OUT/VIEW-NAME.network: the page's requests
// as the browser saw them, "round path sent finished" (ms from its first).
"use strict";
const childProcess = require("child_process");
const fs = require("fs");
const os = require("os");
const path = require("path");

const [rounds, pageSite, floorSite, out, ...only] = process.argv.slice(2);

// Network conditions as the DevTools protocol takes them: bytes a second.
const mbit = (rate) => (rate * 1e6) / 8;
const desktop = {width: 800, height: 600, deviceScaleFactor: 1, mobile: false};
const phone = {width: 390, height: 844, deviceScaleFactor: 3, mobile: true};
const VIEWS = [
    {name: "desktop", screen: desktop, use: true},
    {name: "desktop-ratio2", screen: {...desktop, deviceScaleFactor: 2}},
    {name: "desktop-9mbit", screen: desktop, network: {latency: 40, down: mbit(9), up: mbit(9)}},
    {name: "desktop-1.6mbit", screen: desktop, network: {latency: 150, down: mbit(1.6), up: mbit(0.75)}},
    {name: "phone", screen: phone, touch: true, cpu: 4},
    {name: "phone-1.6mbit", screen: phone, touch: true, cpu: 4,
        network: {latency: 150, down: mbit(1.6), up: mbit(0.75)}},
];
// The typical sizes, typed into their fields; "compute diam" then gives
// row 1's diameter.
const TYPICAL = [["Text1", "205"], ["Text2", "65"], ["Text3", "15"],
    ["Text7", "195"], ["Text8", "65"], ["Text9", "15"]];
const DIAMETER = "64.75";

// Stopped from outside, the browsers and their folders still go (on "exit").
for (const signal of ["SIGINT", "SIGTERM"])
    process.on(signal, () => process.exit(1));

// The server, a process of its own so that serving never waits for this
// script.
function serve(log) {
    const child = childProcess.spawn("python3", [path.join(__dirname, "web_serve.py"), log, pageSite, floorSite],
        {stdio: ["pipe", "pipe", "inherit"]});
    return new Promise((resolve, reject) => {
        child.stdout.once("data", (line) => {
            const [page, floor] = line.toString().trim().split(" ").map(Number);
            resolve({child, ports: {page, floor}});
        });
        child.once("exit", () => reject(new Error("the server did not start")));
    });
}

// The server's log since an offset: the responses, and whether any request
// is still unanswered.
function readLog(log, from) {
    const text = fs.readFileSync(log, "utf8").slice(from);
    const responses = [];
    let open = 0;
    let last = 0;
    for (const line of text.split("\n")) {
        const [kind, time, , url, status, bytes, asker] = line.split(" ");
        if (kind === "S") {
            ++open;
        } else if (kind === "E") {
            --open;
            responses.push({url, status: Number(status), bytes: Number(bytes), asker});
        }
        if (kind)
            last = Number(time);
    }
    return {responses, open, last, length: from + text.length};
}

// Chromium's DevTools protocol over a pipe: JSON messages ended by a NUL. A
// fresh profile, and the browser's own temporary folders, in one folder
// removed as the browser ends.
function browser() {
    const home = fs.mkdtempSync(path.join(os.tmpdir(), "tyrecalc-bench-"));
    const temporary = path.join(home, "tmp");
    fs.mkdirSync(temporary);
    const flags = ["--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
        "--disable-background-networking", "--disable-component-update", "--disable-sync",
        "--user-data-dir=" + path.join(home, "profile"), "--remote-debugging-pipe", "about:blank"];
    if (process.geteuid() === 0)
        flags.unshift("--no-sandbox");
    // A process group of its own, so that every process it starts ends
    // with it.
    const child = childProcess.spawn("/usr/bin/chromium", flags, {detached: true,
        env: {...process.env, TMPDIR: temporary}, stdio: ["ignore", "ignore", "ignore", "pipe", "pipe"]});
    let ended = false;
    const remove = () => {
        if (!ended) {
            try {
                process.kill(-child.pid, "SIGKILL");
            } catch {
                // Every one of them has ended already.
            }
        }
        fs.rmSync(home, {recursive: true, force: true});
    };
    process.on("exit", remove);
    let id = 0;
    const waiting = new Map();
    const listeners = [];
    let buffer = "";
    child.stdio[4].on("data", (chunk) => {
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
            } else if (message.method) {
                for (const listener of listeners)
                    listener(message);
            }
        }
    });
    const send = (method, params = {}, sessionId) => new Promise((resolve, reject) => {
        waiting.set(++id, {resolve, reject});
        child.stdio[3].write(JSON.stringify({id, method, params, sessionId}) + "\0");
    });
    const exited = new Promise((resolve) => child.on("exit", () => {
        ended = true;
        resolve();
    }));
    const close = async () => {
        // Its process group: the browser and every helper it started.
        try {
            process.kill(-child.pid, "SIGTERM");
        } catch {
            // Ended already.
        }
        await exited;
        remove();
        process.removeListener("exit", remove);
    };
    return {send, on: (listener) => listeners.push(listener), close};
}

// Runs in the page before its own scripts. Marks the window and each of its
// elements that has text for the browser's Element Timing, and reports to
// the bench (the binding __bench) when all of them have painted, with where
// the fields and buttons stand; then when the load event has come. Notes
// when a key reaches Text1, when the press of Command1 reaches the page, and
// when the labels change.
const HOOK = `(() => {
    const report = (kind, data) => window.__bench(JSON.stringify({kind, ...data}));
    const firstPaint = new Map();
    let expected = null;
    const notes = {changes: []};
    window.__notes = notes;
    const mark = (element) => {
        if (element.nodeType === 1 && element.id && !element.hasAttribute("elementtiming")
            && (element.id === "Form1" || (element.parentElement && element.parentElement.id === "Form1")))
            element.setAttribute("elementtiming", element.id);
    };
    new MutationObserver((records) => {
        for (const record of records) {
            for (const node of record.addedNodes)
                mark(node);
        }
    }).observe(document, {childList: true, subtree: true});
    const check = () => {
        if (!expected || notes.painted !== undefined)
            return;
        for (const id of expected) {
            if (!firstPaint.has(id))
                return;
        }
        notes.painted = Math.max(...expected.map((id) => firstPaint.get(id)));
        const last = expected.find((id) => firstPaint.get(id) === notes.painted);
        const boxes = {};
        for (const element of document.querySelectorAll("#Form1 input, #Form1 button")) {
            const box = element.getBoundingClientRect();
            boxes[element.id] = [box.left + box.width / 2, box.top + box.height / 2];
        }
        const fcp = performance.getEntriesByName("first-contentful-paint")[0];
        const arrived = (pattern) => {
            const entry = performance.getEntriesByType("resource").find((e) => pattern.test(new URL(e.name).pathname));
            return entry ? entry.responseEnd : -1;
        };
        report("painted", {paint: notes.painted, fcp: fcp ? fcp.startTime : -1, font: arrived(/Bold[.]woff2$/),
            regular: arrived(/Regular[.]woff2$/),
            picture: arrived(/background[^/]*[.]jpg$/), wasm: arrived(/[.]wasm$/), last, boxes});
    };
    new PerformanceObserver((list) => {
        for (const entry of list.getEntries()) {
            if (!firstPaint.has(entry.identifier))
                firstPaint.set(entry.identifier, entry.renderTime || entry.loadTime);
        }
        check();
    }).observe({type: "element", buffered: true});
    document.addEventListener("DOMContentLoaded", () => {
        const form = document.getElementById("Form1");
        expected = ["Form1", ...[...form.children].filter((e) => e.textContent.trim() !== "").map((e) => e.id)];
        new MutationObserver((records) => {
            const now = performance.now();
            for (const record of records) {
                const target = record.target.nodeType === 1 ? record.target : record.target.parentElement;
                const label = target.closest(".label");
                if (label)
                    notes.changes.push([now, label.id, label.textContent.trim()]);
            }
        }).observe(form, {childList: true, subtree: true, characterData: true});
        check();
    });
    document.addEventListener("input", (event) => {
        if (event.target.id === "Text1" && notes.key === undefined)
            notes.key = performance.now();
    }, true);
    document.addEventListener("click", (event) => {
        if (event.target.id === "Command1" && notes.pressed === undefined)
            notes.pressed = performance.now();
    }, true);
    window.addEventListener("load", () => setTimeout(() => report("load", {}), 0));
})();`;

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

function click(chrome, sessionId, [x, y]) {
    const mouse = {x, y, button: "left", clickCount: 1};
    return [chrome.send("Input.dispatchMouseEvent", {type: "mousePressed", ...mouse}, sessionId),
        chrome.send("Input.dispatchMouseEvent", {type: "mouseReleased", ...mouse}, sessionId)];
}

function typeKeys(chrome, sessionId, text) {
    const sent = [];
    for (const c of text) {
        const key = {key: c, code: "Digit" + c, windowsVirtualKeyCode: c.charCodeAt(0)};
        sent.push(chrome.send("Input.dispatchKeyEvent", {type: "keyDown", text: c, ...key}, sessionId),
            chrome.send("Input.dispatchKeyEvent", {type: "keyUp", ...key}, sessionId));
    }
    return sent;
}

async function evaluate(chrome, sessionId, expression) {
    const {result} = await chrome.send("Runtime.evaluate", {expression, returnByValue: true}, sessionId);
    return result.value;
}

// One first visit: what it measured, and the server's responses.
async function visit(view, name, url, log) {
    const chrome = browser();
    const events = [];
    let wake = null;
    // Under a throttled network, each request of the page as the browser
    // saw it: sent and finished, in seconds of the browser's clock.
    const requests = new Map();
    chrome.on((message) => {
        if (message.method === "Runtime.bindingCalled") {
            events.push(JSON.parse(message.params.payload));
            if (wake)
                wake();
        } else if (message.method === "Network.requestWillBeSent") {
            const {requestId, request, timestamp} = message.params;
            requests.set(requestId, {url: new URL(request.url).pathname, sent: timestamp});
        } else if (message.method === "Network.loadingFinished" && requests.has(message.params.requestId)) {
            requests.get(message.params.requestId).finished = message.params.timestamp;
        }
    });
    const next = async (kind, timeout) => {
        const deadline = Date.now() + timeout;
        for (;;) {
            const found = events.find((e) => e.kind === kind);
            if (found)
                return found;
            if (Date.now() > deadline)
                throw new Error(`${name} in the ${view.name} view: no ${kind} within ${timeout / 1000} s`);
            await new Promise((resolve) => {
                wake = resolve;
                setTimeout(resolve, 50);
            });
        }
    };
    try {
        const {targetId} = await chrome.send("Target.createTarget", {url: "about:blank"});
        const {sessionId} = await chrome.send("Target.attachToTarget", {targetId, flatten: true});
        await chrome.send("Page.enable", {}, sessionId);
        await chrome.send("Runtime.enable", {}, sessionId);
        await chrome.send("Runtime.addBinding", {name: "__bench"}, sessionId);
        await chrome.send("Page.addScriptToEvaluateOnNewDocument", {source: HOOK}, sessionId);
        await chrome.send("Emulation.setDeviceMetricsOverride", view.screen, sessionId);
        if (view.touch)
            await chrome.send("Emulation.setTouchEmulationEnabled", {enabled: true, maxTouchPoints: 5}, sessionId);
        if (view.cpu)
            await chrome.send("Emulation.setCPUThrottlingRate", {rate: view.cpu}, sessionId);
        if (view.network) {
            await chrome.send("Network.enable", {}, sessionId);
            await chrome.send("Network.emulateNetworkConditions", {offline: false, latency: view.network.latency,
                downloadThroughput: view.network.down, uploadThroughput: view.network.up}, sessionId);
        }
        const from = fs.statSync(log).size;
        await chrome.send("Page.navigate", {url}, sessionId);
        const painted = await next("painted", 60000);
        const result = {paint: painted.paint, fcp: painted.fcp, font: painted.font, regular: painted.regular,
            picture: painted.picture,
            wasm: painted.wasm};

        if (view.use && name === "page") {
            // At once: a click into Text1 and its keys, then the rest of the
            // typical sizes and "compute diam", all sent without waiting.
            const sent = [...click(chrome, sessionId, painted.boxes.Text1), ...typeKeys(chrome, sessionId, "205")];
            const typed = Promise.all(sent);
            const rest = [];
            for (const [field, text] of TYPICAL.slice(1))
                rest.push(...click(chrome, sessionId, painted.boxes[field]), ...typeKeys(chrome, sessionId, text));
            rest.push(...click(chrome, sessionId, painted.boxes.Command1));
            await typed;
            const text1 = await evaluate(chrome, sessionId, "document.getElementById('Text1').value");
            if (text1 !== "205")
                throw new Error(`Text1 holds "${text1}" after 205 was typed at the first paint`);
            await Promise.all(rest);
            const deadline = Date.now() + 10000;
            let notes;
            for (;;) {
                notes = await evaluate(chrome, sessionId, "window.__notes");
                if (notes.changes.some(([, id, text]) => id === "Label4" && text === DIAMETER))
                    break;
                if (Date.now() > deadline)
                    throw new Error(`Label4 did not show ${DIAMETER} within 10 s of the press`);
                await sleep(20);
            }
            result.keys = notes.key - notes.painted;
            result.ready = (notes.changes.length ? notes.changes[0][0] : NaN) - notes.painted;
            const shown = notes.changes.find(([, id, text]) => id === "Label4" && text === DIAMETER);
            result.compute = shown[0] - notes.painted;
            result.pressed = notes.pressed - notes.painted;
        }

        // Until the network has been quiet for a second after the load event:
        // the service worker's install and its fetches included.
        await next("load", 60000);
        const deadline = Date.now() + 30000;
        let seen;
        for (;;) {
            await sleep(100);
            seen = readLog(log, from);
            // The server's times are this machine's monotonic clock, as
            // hrtime's are.
            const idle = Number(process.hrtime.bigint()) / 1e9 - seen.last;
            const quiet = seen.open === 0 && idle > 1;
            if (quiet || Date.now() > deadline)
                break;
        }
        if (seen.open !== 0)
            throw new Error(`${name} in the ${view.name} view: requests still unanswered after 30 s`);
        result.bytes = seen.responses.reduce((sum, r) => sum + r.bytes, 0);
        result.requests = seen.responses.length;
        // The network's timeline in ms from the page's own request, as the
        // page's clock counts from the start of navigation (near enough:
        // navigation starts just before it).
        const timeline = [...requests.values()].filter((r) => r.finished !== undefined);
        const origin = Math.min(...timeline.map((r) => r.sent));
        const network = timeline.map((r) => [r.url, (r.sent - origin) * 1000, (r.finished - origin) * 1000]);
        return {result, responses: seen.responses, last: painted.last, network};
    } finally {
        await chrome.close();
    }
}

(async () => {
    fs.mkdirSync(out, {recursive: true});
    const log = path.join(out, "server.log");
    fs.writeFileSync(log, "");
    const server = await serve(log);
    try {
        const write = (file, line) => fs.appendFileSync(path.join(out, file), line + "\n");
        const views = only.length ? VIEWS.filter((view) => only.includes(view.name)) : VIEWS;
        if (views.length !== (only.length || VIEWS.length))
            throw new Error(`no such view among ${only.join(" ")}; the views: ${VIEWS.map((v) => v.name).join(" ")}`);
        for (let round = 1; round <= Number(rounds); ++round) {
            for (const view of views) {
                const order = round % 2 ? ["page", "floor"] : ["floor", "page"];
                for (const name of order) {
                    const url = `http://127.0.0.1:${server.ports[name]}/`;
                    const {result, responses, last, network} = await visit(view, name, url, log);
                    for (const [url, sent, finished] of network)
                        write(`${view.name}-${name}.network`,
                            `${round} ${url} ${sent.toFixed(1)} ${finished.toFixed(1)}`);
                    const fields = Object.entries(result)
                        .map(([k, v]) => `${k}=${Number.isInteger(v) ? v : v.toFixed(1)}`);
                    write(`${view.name}-${name}.runs`, `round=${round} ${fields.join(" ")}`);
                    write(`${view.name}-${name}.last`, `${round} ${last}`);
                    for (const r of responses)
                        write(`${view.name}-${name}.files`, `${round} ${r.url} ${r.status} ${r.bytes} ${r.asker}`);
                }
            }
            process.stderr.write(`round ${round} of ${rounds}\n`);
        }
    } finally {
        server.child.stdin.end();
    }
})().catch((error) => {
    console.error("web_paint.js: " + error.message);
    process.exit(1);
});
