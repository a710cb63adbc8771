"""The user guide (docs/guide/Varulo.txt) names every item of the dialog and
every text the program shows, with the same words: each text the window
and its messages are made of, as the sources write it, stands in the guide
(a message's fixed parts, between the names and reasons put into it; an
accelerator's & as the window draws it, underlined, not written).

A text added to the program and not to the guide fails here.
"""

import os
import re
import sys
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "support"))
import varulo  # noqa: E402

# The sources of what a user sees: the dialog, its run, the settings file's
# and the exchange file's messages, Windows' own start-up message, and the
# reasons of our own that go into the messages.
SOURCES = ["app/Unit1.cpp", "app/command_run.cpp", "app/settings.cpp",
           "platform/win32/forms_app.cpp", "platform/system.h", "platform/win32/system_files.cpp",
           "platform/win32/system_name.cpp"]
# Design texts that are replaced before the window is first shown.
NEVER_SHOWN = {"（20個まで登録可）", "LabelM"}
# A literal in one of C++'s string forms, and the literals that stand side
# by side (C++ joins them into one).
LITERAL = re.compile(r'(?:u|L)?"((?:[^"\\]|\\.)*)"')
JOINED = re.compile(r'(?:(?:u|L)?"(?:[^"\\]|\\.)*"\s*)+')


def words(text):
    """Runs of blanks and line breaks as one blank; the ideographic space,
    which the window's texts hold, stays."""
    return re.sub(r"[ \t\r\n]+", " ", text).strip()


def code(source):
    """The source without its comments, #include lines and compile-time
    checks (a static_assert's text is for a developer's compiler)."""
    out, i, quote = [], 0, None
    while i < len(source):
        c = source[i]
        if quote:
            out.append(c)
            if c == "\\":
                out.append(source[i + 1])
                i += 1
            elif c == quote:
                quote = None
        elif c in "\"'":
            quote = c
            out.append(c)
        elif source.startswith("//", i):
            i = source.find("\n", i)
            if i < 0:
                break
            continue
        else:
            out.append(c)
        i += 1
    lines = "".join(out).split("\n")
    return "\n".join(l for l in lines if not l.lstrip().startswith(("#include", "static_assert")))


def shown_texts(path):
    """The texts of a source file that a user reads: those with a word of
    four letters or with Japanese in them."""
    with open(path, encoding="utf-8") as f:
        source = code(f.read())
    texts = []
    for run in JOINED.finditer(source):
        text = "".join(m.group(1) for m in LITERAL.finditer(run.group(0)))
        text = words(text.replace("\\n", " ").replace("&", "")).strip(" ;.:(")
        if re.search(r"[A-Za-z]{4}|[\u3000-\u9fff\uff00-\uffef]", text) and "\\" not in text:
            texts.append(text)
    return texts


class Guide(unittest.TestCase):
    def test_every_text_the_program_shows_is_in_the_guide(self):
        if varulo.emulator():
            self.skipTest("the same sources: checked by the Linux build's run")
        with open(os.path.join(varulo.source_dir(), "docs", "guide", "Varulo.txt"),
                  encoding="utf-8") as f:
            guide = words(f.read())
        missing = []
        for source in SOURCES:
            for text in shown_texts(os.path.join(varulo.source_dir(), source)):
                if text not in NEVER_SHOWN and text not in guide:
                    missing.append(f"{source}: {text!r}")
        self.assertEqual(missing, [], "texts the guide does not name")

    def test_the_check_sees_the_texts(self):
        """The check reads what it should: a sample of each source's texts."""
        found = {t for s in SOURCES for t in shown_texts(os.path.join(varulo.source_dir(), s))}
        for text in ("複線間隔に「0」を指定しないで下さい。", "ＯＫ (Y)", "キャンセル (N)",
                     "楕円弧を線分化　分割数：", "円弧楕円データ処理中です", "完了", "中断",
                     "このフォルダでは、ほかの Varulo がすでに動いています。 何も読み書きせずに終わります。",
                     "）。 今回は初期値で動きます。設定ファイルは書き換えず、そのまま残します。",
                     "元のファイルは空にしました。CAD には何も作図されません。",
                     "JWC_TEMP.TXT に書き込めませんでした", "CAD から起動してください",
                     "通常のファイルではありません", "ウィンドウを表示できません。"):
            self.assertIn(text, found)


if __name__ == "__main__":
    unittest.main(verbosity=2)
