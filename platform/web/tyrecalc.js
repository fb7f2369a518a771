// SPDX-FileCopyrightText: 2026 tyrecalc developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The page's life. Every input, click and key goes to the core's events in the
// order the desktop window passes them on: a field's text as it is typed, a
// press of a toggle or a button as one click. After each press the whole model
// is written back to the page, except that a field keeps the text typed into
// it until a handler changes the model's copy. The elements, their places and
// their words come from the page as written from the window's design; this
// script finds them by the controls' names and computes nothing.
//
// The page is usable from its first paint: what is typed and pressed before
// the core has loaded waits for it, in order. The core is fetched once the
// window's picture and faces are in, so that it does not share the line with
// what the first paint waits for.

const form = document.getElementById("Form1");
const fields = [...form.querySelectorAll("input")];
const buttons = [...form.querySelectorAll("button")];
const labels = [...form.querySelectorAll(".label")];
const report = document.getElementById("report");
const reportText = document.getElementById("reportText");

let core = null;
const waiting = [];
// Each field's text as the core last had it from the field.
const sent = new Map();
// What each label shows, as the model's caption.
const shown = new Map();
// Where the focus was when the report opened, to go back to.
let focusBefore = null;

function withText(text, use) {
    const size = core.lengthBytesUTF8(text) + 1;
    const at = core._malloc(size);
    core.stringToUTF8(text, at, size);
    try {
        return use(at);
    } finally {
        core._free(at);
    }
}

function type(field, text) {
    sent.set(field.id, text);
    withText(field.id, (name) => withText(text, (value) => core._tc_type(name, value)));
}

function press(id) {
    withText(id, (name) => core._tc_press(name));
    showModel();
}

// A number's first character is a blank where its sign would stand: it keeps
// its place, but a selection or a copy takes the number alone.
function showCaption(label, caption) {
    if (shown.get(label.id) === caption)
        return;
    shown.set(label.id, caption);
    if (caption.startsWith(" ") && caption.trim() !== "") {
        const sign = document.createElement("span");
        sign.className = "sign";
        sign.setAttribute("aria-hidden", "true");
        sign.textContent = " ";
        label.replaceChildren(sign, caption.slice(1));
    } else {
        label.textContent = caption;
    }
}

function showModel() {
    const model = JSON.parse(core.UTF8ToString(core._tc_state()));
    for (const field of fields) {
        if (model[field.id] !== sent.get(field.id)) {
            field.value = model[field.id];
            sent.set(field.id, field.value);
        }
    }
    for (const label of labels)
        showCaption(label, model[label.id]);
    for (const button of buttons) {
        const state = model[button.id];
        const caption = Array.isArray(state) ? state[1] : state;
        if (button.textContent !== caption)
            button.textContent = caption;
        if (Array.isArray(state))
            button.setAttribute("aria-pressed", state[0] === 1 ? "true" : "false");
    }
    for (const [id, words] of Object.entries(model.words)) {
        const result = document.getElementById(id);
        if (result.title !== words)
            result.title = words;
    }
    if (model.report !== undefined)
        open(model.report);
}

// The report of an error, over the window; the model shows what the handler
// wrote before it failed.
function open(text) {
    reportText.textContent = text;
    focusBefore = document.activeElement;
    report.showModal();
}

// A click beside the report, on the window behind it, leaves the focus on
// the report's button, as on the desktop, so that Return still closes it.
report.addEventListener("mousedown", (event) => {
    if (event.target === report)
        event.preventDefault();
});

report.addEventListener("close", () => {
    if (focusBefore && focusBefore.isConnected)
        focusBefore.focus();
    focusBefore = null;
});

for (const field of fields) {
    field.addEventListener("input", () => {
        const text = field.value;
        if (core)
            type(field, text);
        else
            waiting.push(() => type(field, text));
    });
}
for (const button of buttons) {
    button.addEventListener("click", () => {
        if (core)
            press(button.id);
        else
            waiting.push(() => press(button.id));
    });
}

// A window narrower than the design is scaled to the width, never scrolled
// sideways. A phone lays the page out at the window's width by itself.
const designWidth = form.offsetWidth;
function fit() {
    const room = document.documentElement.clientWidth;
    form.style.zoom = room < designWidth ? String(room / designWidth) : "";
}
fit();
window.addEventListener("resize", fit);

function start(loaded) {
    core = loaded;
    core._tc_start();
    // What was typed and pressed before, in order; then any text that the
    // browser put back into a field by itself, as on a return to the page.
    for (const event of waiting.splice(0))
        event();
    for (const field of fields) {
        if (field.value !== (sent.get(field.id) ?? ""))
            type(field, field.value);
    }
    showModel();
}

function loadCore() {
    import("./core.js").then(({default: createCore}) => createCore()).then(start);
}
if (document.readyState === "complete")
    loadCore();
else
    window.addEventListener("load", loadCore);

// Offline after one visit: the worker keeps the site, and the pictures this
// visit showed.
if ("serviceWorker" in navigator) {
    window.addEventListener("load", () => {
        navigator.serviceWorker.register("sw.js").then(() => navigator.serviceWorker.ready).then((worker) => {
            const pictures = performance.getEntriesByType("resource").map((entry) => entry.name)
                .filter((url) => /\/background[^/]*\.jpg$/.test(url));
            worker.active.postMessage({keep: pictures});
        }).catch(() => {});
    });
}
