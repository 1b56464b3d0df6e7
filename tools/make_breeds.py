#!/usr/bin/env python3
"""Generate resources/db/breeds.sql (the shipped Plemena rows) from the breed data.

Run by hand, not by the build, whenever the source lists change:

    python3 tools/make_breeds.py /work/shared/data/breeds resources/db/breeds.sql

Inputs (in the data directory):
  cmku-breeds-cs.csv   Czech kennel union list: fci_number,cs,en (one row per breed or variety)
  fci-breeds.csv       FCI nomenclature in English (id,name,group,section,provisional,country,...)
  fci-breeds-de.csv, fci-breeds-fr.csv, fci-breeds-es.csv   the same in German, French, Spanish

The Czech list decides which rows exist and in which order; the FCI files supply the group
number and the name in the language of the breed's country of origin. Standard library only.
"""

import collections
import csv
import os
import re
import sys
import unicodedata

# The German Shepherd Dog has a fixed ID so that existing data referring to it keeps working.
GSD_FCI_NUMBER = 166
GSD_NAME = "Německý ovčák"
GSD_ID = 949

# Numbers from 900 up are the union's own numbers for breeds the FCI does not list.
OWN_NUMBER_FROM = 900

MIN_ROWS = 350

# FCI group number from keywords of the English group name.  Each group name in the file must
# match exactly one entry; the keywords are chosen so that the long official names work too
# (e.g. "Pinscher and Schnauzer - Molossoid and Swiss Mountain and Cattledogs" must not count
# as group 1 just because it mentions cattle dogs).
GROUP_KEYWORDS = {
    1: ("sheepdog",),
    2: ("pinscher", "schnauzer", "molossoid", "swiss mountain"),
    3: ("terrier",),
    4: ("dachshund",),
    5: ("spitz", "primitive"),
    6: ("scent hound", "scenthound"),
    7: ("pointing",),
    8: ("retriever", "flushing", "water dog"),
    9: ("companion", "toy dog"),
    10: ("sighthound",),
}

# Language of the name used as NazevOrig, by country of origin (upper case, as in fci-breeds.csv).
COUNTRY_LANGUAGE = {
    "de": {"GERMANY", "AUSTRIA", "SWITZERLAND", "LIECHTENSTEIN"},
    "fr": {"FRANCE", "BELGIUM", "LUXEMBOURG", "MONACO"},
    "es": {"SPAIN", "ARGENTINA", "MEXICO", "CUBA", "PERU", "CHILE", "URUGUAY", "PARAGUAY",
           "BOLIVIA", "ECUADOR", "COLOMBIA", "VENEZUELA", "COSTA RICA", "PANAMA", "GUATEMALA",
           "HONDURAS", "NICARAGUA", "EL SALVADOR", "DOMINICAN REPUBLIC", "PUERTO RICO"},
    "en": {"GREAT BRITAIN", "ENGLAND", "SCOTLAND", "WALES", "UNITED KINGDOM", "IRELAND",
           "UNITED STATES OF AMERICA", "USA", "CANADA", "AUSTRALIA", "NEW ZEALAND",
           "SOUTH AFRICA"},
}

FCI_FILES = {"en": "fci-breeds.csv", "de": "fci-breeds-de.csv",
             "fr": "fci-breeds-fr.csv", "es": "fci-breeds-es.csv"}

# Words kept in lower case inside a name (not as its first word).
PARTICLES = {
    "de", "des", "du", "del", "la", "le", "les", "et", "y", "von", "vom", "der", "und",
    "of", "the", "and", "a", "à", "au", "aux", "los", "las", "sin", "da", "do", "di",
}
# Elided particles written together with the next word: d'Auvergne, l'Ariège, dell'Etna.
ELIDED_PARTICLES = {"d'", "l'", "dell'"}

# Misspellings in the variety labels of the Czech list's en column.
VARIETY_FIXES = {"Kurzhaaring": "Kurzhaarig", "Phaléne": "Phalène", "Grosspitz": "Großspitz"}

QUOTES = "\"'„“”‚‘’«»`´"


def fail(message):
    sys.exit("make_breeds.py: error: " + message)


def clean_text(text):
    """Trim, collapse whitespace (including odd spaces) and drop stray quotes around a name."""
    text = unicodedata.normalize("NFC", text)
    text = re.sub(r"\s+", " ", text).strip()
    text = re.sub(r'""+', '"', text)
    prev = None
    while prev != text:
        prev = text
        text = text.strip().strip(QUOTES).strip()
    # Paired quotes inside a name ("CARPATIN") carry no meaning in a breed name.
    text = re.sub(r'["„“”«»]', "", text)
    return re.sub(r" {2,}", " ", text).strip()


def strip_accents(text):
    return "".join(c for c in unicodedata.normalize("NFD", text)
                   if not unicodedata.combining(c))


def fold(text, german=False):
    """Comparison key: case, accents and spacing ignored; optionally ä == ae etc."""
    text = clean_text(text).casefold()
    if german:
        for a, b in (("ä", "ae"), ("ö", "oe"), ("ü", "ue"), ("ß", "ss")):
            text = text.replace(a, b)
    return strip_accents(text)


def title_word(word, first):
    """Case one space-separated word; hyphenated parts are cased each on its own."""
    m = re.match(r"^(\W*)(.*?)(\W*)$", word)
    lead, core, trail = m.groups()
    if not core:
        return word
    parts = core.split("-")
    out = []
    for i, part in enumerate(parts):
        out.append(title_part(part, first and i == 0 and not lead))
    return lead + "-".join(out) + trail


def title_part(part, first):
    low = part.lower()
    if not low:
        return part
    for elided in ELIDED_PARTICLES:
        if low.startswith(elided) and len(low) > len(elided):
            rest = part[len(elided):]
            head = elided.capitalize() if first else elided
            return head + rest.capitalize()
    if "'" in low:
        return part.capitalize()  # e.g. DRENT'SCHER -> Drent'scher
    if not first and low in PARTICLES:
        return low
    return part.capitalize()


def readable_case(name, lang):
    """FCI names are upper case; make them read like names ("Braque d'Auvergne")."""
    name = clean_text(name.replace("’", "'"))
    name = re.sub(r"\s*&\s*", " & ", name)  # "BLACK &TAN"
    if lang == "es":
        # The Spanish file has a Slovak l-acute where the Spanish i-acute belongs (MALLORQUĺN).
        name = name.replace("ĺ", "í").replace("Ĺ", "Í")
    words = name.split(" ")
    if lang == "fr":
        # The French file drops accents on capitals; a lone "A" is always the preposition "à".
        words = ["à" if w == "A" else w for w in words]
    return " ".join(title_word(w, i == 0) for i, w in enumerate(words))


def take_accents(cased, en):
    """Put back accents the upper-case FCI name lost, using the Czech list's en column.

    Word by word: an FCI word without accents takes the en column's spelling of the same word
    (e.g. PYRENEES -> Pyrénées, TULEAR -> Tuléar), keeping the FCI casing.  Words that already
    carry an accent are left alone, as the en column has a few wrong ones (e.g. "Espaňol").
    """
    accented = {}
    for word in re.findall(r"\w+", clean_text(en)):
        if len(word) >= 3 and strip_accents(word) != word:
            accented.setdefault(fold(word), set()).add(word.lower())

    def fix(m):
        word = m.group(0)
        choices = accented.get(fold(word), set())
        if strip_accents(word) != word or len(choices) != 1:
            return word
        better = next(iter(choices))
        if len(better) != len(word):
            return word
        return "".join(b.upper() if w.isupper() else b for w, b in zip(word, better))

    return re.sub(r"\w+", fix, cased)


def german_spelling(cased, en):
    """The German file sometimes writes umlauts as ae/oe/ue (SCHAEFERHUND); the en column
    has the proper spelling.  Use it, cased like an FCI name, when both say the same."""
    en = clean_text(en)
    if en and fold(en, german=True) == fold(cased, german=True) and fold(en) != fold(cased):
        return readable_case(en, "de")
    return None


def group_number(group_name):
    key = group_name.casefold()
    hits = [n for n, words in GROUP_KEYWORDS.items() if any(w in key for w in words)]
    if len(hits) != 1:
        fail(f"unknown or ambiguous FCI group name {group_name!r} (matches {hits})")
    return hits[0]


def language_of(country):
    # Several countries ("BELGIUM, FRANCE"): the first one with a known language decides.
    for part in country.upper().split(","):
        part = part.strip()
        for lang, countries in COUNTRY_LANGUAGE.items():
            if part in countries:
                return lang
    return "en"


def read_csv(path):
    with open(path, encoding="utf-8-sig", newline="") as f:
        return list(csv.DictReader(f))


def load_fci(data_dir):
    fci = {}
    for lang, file_name in FCI_FILES.items():
        rows = read_csv(os.path.join(data_dir, file_name))
        fci[lang] = {}
        for r in rows:
            number = int(r["id"])
            if number in fci[lang]:
                fail(f"{file_name}: duplicate id {number}")
            fci[lang][number] = r
    ids = set(fci["en"])
    for lang in fci:
        if set(fci[lang]) != ids:
            fail(f"{FCI_FILES[lang]} does not list the same breeds as {FCI_FILES['en']}")
    # The translated group names must split the breeds exactly like the English ones.
    for lang in ("de", "fr", "es"):
        pairs = {(fci["en"][i]["group"], fci[lang][i]["group"]) for i in ids}
        if len(pairs) != len({p[0] for p in pairs}) or len(pairs) != len({p[1] for p in pairs}):
            fail(f"{FCI_FILES[lang]}: groups do not correspond to the English file")
    return fci


def variety_labels(group_rows):
    """For rows sharing one FCI number, the part of the en column that tells them apart.

    The en column looks like "Chien de Berger Belge - Groenendael" or
    "Papillon - Epagneul Nain Continental": drop the words all rows share at the start and at
    the end, and what is left names the variety (empty for the plain breed row).
    """
    word_lists = [clean_text(r["en"]).split(" ") for r in group_rows]
    shortest = min(len(w) for w in word_lists)
    pre = 0
    while pre < shortest and len({tuple(w[pre:pre + 1]) for w in word_lists}) == 1:
        pre += 1
    suf = 0
    while (suf < shortest - pre
           and len({tuple(w[len(w) - suf - 1:len(w) - suf]) for w in word_lists}) == 1):
        suf += 1
    labels = []
    for words in word_lists:
        label = " ".join(words[pre:len(words) - suf]).strip(" -")
        labels.append(VARIETY_FIXES.get(label, label))
    return labels


def original_name(number, en_column, fci):
    """Name of an FCI breed in the language of its country of origin, readable case."""
    country = fci["en"][number]["country"]
    lang = language_of(country)
    cased = readable_case(fci[lang][number]["name"], lang)
    if lang == "de":
        cased = german_spelling(cased, en_column) or cased
    return take_accents(cased, en_column), lang


def sql_text(text):
    return "'" + text.replace("'", "''") + "'"


def main(argv):
    if len(argv) != 3:
        sys.exit("usage: make_breeds.py DATA_DIR OUTPUT.sql")
    data_dir, out_path = argv[1], argv[2]

    fci = load_fci(data_dir)
    groups = {}
    for number, r in fci["en"].items():
        groups[number] = group_number(r["group"])
    print("FCI groups found:")
    for name in sorted({r["group"] for r in fci["en"].values()}, key=group_number):
        print(f"  {group_number(name):2d}  {name}")

    cz = read_csv(os.path.join(data_dir, "cmku-breeds-cs.csv"))
    if not cz or set(cz[0].keys()) != {"fci_number", "cs", "en"}:
        fail("cmku-breeds-cs.csv: expected columns fci_number,cs,en")

    by_number = collections.defaultdict(list)
    for r in cz:
        r["number"] = int(r["fci_number"].strip())
        r["cs_raw"] = r["cs"]
        r["cs"] = clean_text(r["cs"])
        r["en"] = clean_text(r["en"] or "")
        by_number[r["number"]].append(r)
    for rows in by_number.values():
        labels = variety_labels(rows) if len(rows) > 1 else [""]
        for r, label in zip(rows, labels):
            r["variety"] = label

    # The German Shepherd row that gets the fixed ID: the plain one if there are varieties.
    gsd_rows = by_number.get(GSD_FCI_NUMBER, [])
    if not gsd_rows:
        fail(f"no row with FCI number {GSD_FCI_NUMBER} in the Czech list")
    gsd = next((r for r in gsd_rows if r["cs"] == GSD_NAME), None)
    if gsd is None:
        gsd = min(gsd_rows, key=lambda r: len(r["cs"]))

    unmatched = []
    out_rows = []
    next_id = 1
    for r in cz:
        number = r["number"]
        if r is gsd:
            row_id = GSD_ID
        else:
            row_id = next_id
            next_id += 1
            if row_id >= GSD_ID:
                fail("too many rows: the sequence would reach the German Shepherd's fixed ID")
        if number >= OWN_NUMBER_FROM:
            fci_group = 0
            orig = r["en"] or r["cs"]
        elif number not in fci["en"]:
            unmatched.append(r)
            fci_group = 0
            orig = r["en"] or r["cs"]
        else:
            fci_group = groups[number]
            orig, _ = original_name(number, r["en"], fci)
            if r["variety"]:
                # "Deutscher Spitz (Kleinspitz)"; a name that already ends in brackets gets
                # the variety after a dash instead of a second pair of brackets.
                if orig.endswith(")"):
                    orig = f"{orig} - {r['variety']}"
                else:
                    orig = f"{orig} ({r['variety']})"
        orig = clean_text(orig)
        out_rows.append({"id": row_id, "cs": r["cs"], "orig": orig, "fci": fci_group,
                         "number": number, "cs_raw": r["cs_raw"], "variety": r["variety"]})

    # Checks.
    errors = []
    if len(out_rows) < MIN_ROWS:
        errors.append(f"only {len(out_rows)} rows, expected at least {MIN_ROWS}")
    seen = {}
    for o in out_rows:
        if not o["cs"]:
            errors.append(f"empty Czech name for FCI number {o['number']}")
        if not o["orig"]:
            errors.append(f"empty original name for {o['cs']!r}")
        for name in (o["cs"], o["orig"]):
            if name and (name[0] in QUOTES or name[-1] in QUOTES):
                errors.append(f"quote left at the end of {name!r}")
        key = (o["cs"].casefold(), o["fci"])
        if key in seen:
            errors.append(f"duplicate breed {o['cs']!r} in group {o['fci']}")
        seen[key] = o
    ids = [o["id"] for o in out_rows]
    if len(set(ids)) != len(ids):
        errors.append("duplicate IDs")
    gsd_out = [o for o in out_rows if o["id"] == GSD_ID]
    if len(gsd_out) != 1 or gsd_out[0]["cs"] != GSD_NAME or gsd_out[0]["fci"] != 1:
        errors.append(f"ID {GSD_ID} must be {GSD_NAME!r} in FCI group 1")
    if errors:
        fail("\n  ".join(["checks failed:"] + errors))

    lines = [
        "-- Breed list (table Plemena) shipped with the program.",
        "-- Generated by tools/make_breeds.py from the FCI nomenclature (MIT, see LICENSE-fci-breeds)",
        "-- and the Czech kennel union's breed list; do not edit by hand.",
    ]
    for o in out_rows:
        lines.append(
            "INSERT INTO Plemena (ID, Nazev, NazevOrig, FCI, Parent, Vlastni, Pouzivat, ID_Kruhu) "
            f"VALUES ({o['id']}, {sql_text(o['cs'])}, {sql_text(o['orig'])}, {o['fci']}, 0, 0, 0, 0);")
    with open(out_path, "w", encoding="utf-8", newline="\n") as f:
        f.write("\n".join(lines) + "\n")

    # Summary.
    print(f"\nWrote {len(out_rows)} rows to {out_path}")
    per_group = collections.Counter(o["fci"] for o in out_rows)
    print("Rows per FCI group: " + ", ".join(f"{g}: {per_group[g]}" for g in sorted(per_group)))
    changed = [o for o in out_rows if o["cs"] != o["cs_raw"]]
    print(f"Czech names cleaned: {len(changed)}")
    for o in changed:
        print(f"  {o['cs_raw']!r} -> {o['cs']!r}")
    print(f"Numbers below {OWN_NUMBER_FROM} missing from the FCI file (FCI 0): "
          + (", ".join(f"{r['number']} {r['cs']}" for r in unmatched) or "none"))
    listed = set(by_number)
    absent = sorted(n for n in fci["en"] if n not in listed)
    print("FCI breeds not in the Czech list: "
          + (", ".join(f"{n} {fci['en'][n]['name']}" for n in absent) or "none"))
    # One variety of each breed that has varieties, then a few names showing the casing rules.
    samples, shown = [], set()
    for o in out_rows:
        if o["variety"] and o["number"] not in shown:
            shown.add(o["number"])
            samples.append(o)
    samples += [o for o in out_rows if o["number"] in (228, 166, 180, 321, 924, 138, 199)]
    print("Sample rows (ID, Nazev, NazevOrig, FCI):")
    for o in samples[:10]:
        print(f"  {o['id']:4d}  {o['cs']}  |  {o['orig']}  |  {o['fci']}")


if __name__ == "__main__":
    main(sys.argv)
