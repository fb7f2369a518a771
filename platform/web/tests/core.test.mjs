// SPDX-FileCopyrightText: 2026 tyrecalc developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The page's core, built for WebAssembly, run under node through the binding
// as the page's script drives it: texts typed into fields by name, presses by
// name, and the model read back as JSON. The expected texts are the design's
// worked examples, typed in here.
//
//   TYRECALC_CORE=build/web-check/core.js node --test core.test.mjs

import assert from "node:assert/strict";
import {readFileSync} from "node:fs";
import {resolve} from "node:path";
import {test} from "node:test";
import {pathToFileURL} from "node:url";

const built = resolve(process.env.TYRECALC_CORE);
const {default: createCore} = await import(pathToFileURL(built));
const core = await createCore({wasmBinary: readFileSync(built.replace(/\.js$/, ".wasm"))});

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
const type = (field, text) => withText(field, (f) => withText(text, (t) => core._tc_type(f, t)));
const press = (control) => withText(control, (c) => core._tc_press(c));
const model = () => JSON.parse(core.UTF8ToString(core._tc_state()));

// Each row's fields and diameter label, top to bottom.
const Rows = [
    {fields: ["Text1", "Text2", "Text3"], diameter: "Label4", toggle: "Check1"},
    {fields: ["Text7", "Text8", "Text9"], diameter: "Label19", toggle: "Check4"},
    {fields: ["Text4", "Text5"], diameter: "Label8", toggle: "Check2"},
    {fields: ["Text10", "Text11"], diameter: "Label23", toggle: "Check5"},
    {fields: ["Text6"], diameter: "Label13", toggle: "Check3"},
    {fields: ["Text12"], diameter: "Label26", toggle: "Check6"},
];
const UnitLabels = ["Label5", "Label20", "Label9", "Label24", "Label15", "Label27", "Label12"];

function typeRow(row, texts) {
    Rows[row - 1].fields.forEach((field, i) => type(field, texts[i] ?? ""));
}

test("at start: the designed contents, then the load's captions", () => {
    core._tc_start();
    const m = model();
    for (const label of UnitLabels)
        assert.equal(m[label], "cm", label);
    assert.equal(m.Command7, "set imperial");
    for (const row of Rows) {
        assert.deepEqual(m[row.toggle], [0, "-"]);
        assert.equal(m[row.diameter], "");
        for (const field of row.fields)
            assert.equal(m[field], "");
    }
    for (const result of ["Label11", "Label10", "Label6"])
        assert.equal(m[result], "");
    assert.equal(m.report, undefined);
});

test("the typical use, in centimetres and then in inches", () => {
    core._tc_start();
    typeRow(1, ["205", "65", "15"]);
    typeRow(2, ["195", "65", "15"]);
    assert.equal(press("Command1"), 0);
    let m = model();
    assert.equal(m.Label4, " 64.75");
    assert.equal(m.Label19, " 63.45");
    press("Check1");
    press("Check4");
    assert.deepEqual(model().Check1, [1, "+"]);
    press("Command3");
    m = model();
    assert.deepEqual([m.Label11, m.Label10], [" 98", " 102"]);
    assert.match(m.Label6, /^ 0?\.65$/);
    press("Command7");
    m = model();
    assert.equal(m.Command7, "set metric");
    assert.deepEqual([m.Label4, m.Label19], [" 25.49", " 24.98"]);
    for (const label of UnitLabels)
        assert.equal(m[label], "in", label);
    assert.deepEqual([m.Label11, m.Label10], [" 98", " 102"]);
    assert.match(m.Label6, /^ 0?\.25$/);
});

// Row, typed texts, unit, and the label's text (a blank or "-" first), or
// "Overflow" for a report; null where the row is skipped.
const Diameters = [
    [1, ["205", "65", "15"], "in", " 25.49"],
    [1, ["205", "65", "15"], "cm", " 64.75"],
    [2, ["195", "65", "15"], "in", " 24.98"],
    [2, ["195", "65", "15"], "cm", " 63.45"],
    [1, ["185", "60", "14"], "cm", " 57.76"],
    [1, ["205", "65", "15.25"], "cm", " 65.39"],
    [1, ["-205", "65", "15"], "in", " 4.51"],
    [1, ["2000", "100", "100"], "in", " 257.48"],
    [1, ["2000", "100", "100"], "cm", "Overflow"],
    [3, ["750", "16"], "in", " 31"],
    [3, ["750", "16"], "cm", " 78.74"],
    [4, ["750.25", "16"], "in", " 31.01"],
    [5, ["31"], "in", " 31"],
    [5, ["31"], "cm", " 78.74"],
    [5, ["-31"], "cm", "-78.74"],
    [6, ["0.125"], "in", " 0.12"],
    [6, ["0.125"], "cm", " 0.32"],
    [6, ["20.125"], "in", " 20.12"],
    [5, ["327.67"], "in", " 327.67"],
    [5, ["327.675"], "in", "Overflow"],
    [5, ["-327.685"], "in", "-327.68"],
    [5, ["129"], "cm", " 327.66"],
    [5, ["129.01"], "cm", "Overflow"],
    [1, ["205", "", "15"], "cm", null],
    [3, ["", "16"], "in", null],
    [5, ["0"], "cm", null],
    [5, ["1 5"], "in", " 15"],
    [5, ["15,5"], "in", " 15"],
    [5, ["R15"], "in", null],
];

test("diameters of every kind of row, in either unit", () => {
    for (const [row, texts, unit, expected] of Diameters) {
        core._tc_start();
        if (unit === "in")
            press("Command7");
        typeRow(row, texts);
        const label = Rows[row - 1].diameter;
        const number = press("Command1");
        const m = model();
        const name = `row ${row} ${texts.join(" ")} in ${unit}`;
        if (expected === "Overflow") {
            assert.equal(number, 6, name);
            assert.equal(m.report, "Run-time error '6':\n\nOverflow", name);
            assert.equal(m[label], "", name);
        } else {
            assert.equal(number, 0, name);
            assert.equal(m.report, undefined, name);
            const shown = m[label].replace(/^( |-)0\./, "$1.");
            assert.equal(shown, (expected ?? "").replace(/^( |-)0\./, "$1."), name);
        }
    }
});

test("an overflow stops the command at its row: the rows before keep what they got", () => {
    core._tc_start();
    typeRow(1, ["205", "65", "15"]);
    typeRow(5, ["200"]);
    typeRow(6, ["31"]);
    assert.equal(press("Command1"), 6);
    const m = model();
    assert.equal(m.Label4, " 64.75");
    assert.equal(m.Label13, "");
    assert.equal(m.Label26, "");
    // The next press starts afresh: no report left over from the last.
    press("Check1");
    assert.equal(model().report, undefined);
});

test("three marked tyres release every toggle and show --", () => {
    core._tc_start();
    typeRow(1, ["205", "65", "15"]);
    press("Command1");
    for (const toggle of ["Check1", "Check2", "Check3"])
        press(toggle);
    press("Command3");
    const m = model();
    for (const row of Rows)
        assert.deepEqual(m[row.toggle], [0, "-"], row.toggle);
    assert.deepEqual([m.Label11, m.Label10, m.Label6], ["--", "--", "--"]);
    assert.match(m.words.Label11, /It shows -- because/);
});

test("reset empties inputs and diameters and keeps the rest", () => {
    core._tc_start();
    typeRow(1, ["205", "65", "15"]);
    typeRow(2, ["195", "65", "15"]);
    press("Command1");
    press("Check1");
    press("Check4");
    press("Command3");
    press("Command7");
    press("Command5");
    const m = model();
    for (const row of Rows) {
        assert.equal(m[row.diameter], "");
        for (const field of row.fields)
            assert.equal(m[field], "");
    }
    assert.deepEqual([m.Check1, m.Check4], [[1, "+"], [1, "+"]]);
    assert.deepEqual([m.Label11, m.Label10], [" 98", " 102"]);
    assert.equal(m.Command7, "set metric");
    assert.equal(m.Label5, "in");
});

test("any text goes in and comes back as typed, quotes and all", () => {
    core._tc_start();
    const text = "\"\\ ü € 😀\t";
    type("Text1", text);
    assert.equal(model().Text1, text);
});
