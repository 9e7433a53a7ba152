#!/usr/bin/env python3
"""The README's tables of the programs and of the environment against the manual pages' sources:
pages_agree.py <README.md> <page.scd>... prints each disagreement and exits 1 if there is one.

A program's row and its page (the one whose SYNOPSIS names the program) agree when the page's FILES
are the row's Reads and Writes, its numbered EXIT STATUS entries the row's exit codes, and the page
names every word of the command line and each program handed over to. An ENVIRONMENT entry of a page
gives the table's meaning of that variable word for word; every variable of the table is in a page.
"""
import re
import sys


def markdown_text(cell):
    return " ".join(cell.replace("`", "").split())


def scdoc_text(line):
    # Escaped characters stand for themselves; bare * and _ only switch bold and underline.
    text = re.sub(r"\\(.)|[*_]", lambda m: m.group(1) or "", line)
    return " ".join(text.split())


def code_spans(cell):
    return re.findall(r"`([^`]+)`", cell)


def readme_table(readme, heading):
    section = readme.split("\n## " + heading + "\n", 1)[1].split("\n## ", 1)[0]
    rows = [line for line in section.splitlines() if line.startswith("|")]
    return [[cell.strip() for cell in row.strip("|").split(" | ")] for row in rows[2:]]


def page_sections(source):
    """{section: (text, [(term, body)])}: an entry is a line followed by tab-indented lines."""
    sections = {}
    for part in re.split(r"^# ", source, flags=re.M)[1:]:
        name, _, body = part.partition("\n")
        lines = body.splitlines()
        entries = []
        for i, line in enumerate(lines):
            if line and not line.startswith("\t") and i + 1 < len(lines) and lines[i + 1].startswith("\t"):
                indented = []
                for following in lines[i + 1:]:
                    if not following.startswith("\t"):
                        break
                    indented.append(following)
                entries.append((scdoc_text(line), scdoc_text(" ".join(indented))))
        sections[name.strip()] = (scdoc_text(body), entries)
    return sections


def main(readme_path, page_paths):
    readme = open(readme_path, encoding="utf-8").read()
    pages = {path: page_sections(open(path, encoding="utf-8").read()) for path in page_paths}
    problems = []

    for program, command_line, reads, writes, hands_over, exit_codes in readme_table(readme, "The programs"):
        name = code_spans(program)[0]
        found = [path for path, sections in pages.items() if name in sections.get("SYNOPSIS", ("", []))[0]]
        if len(found) != 1:
            problems.append(f"{name}: {len(found)} pages name it in their SYNOPSIS")
            continue
        path, sections = found[0], pages[found[0]]
        text = " ".join(body for body, _ in sections.values())
        files = {term for term, _ in sections.get("FILES", ("", []))[1]}
        row_files = set(code_spans(reads) + code_spans(writes))
        if files != row_files:
            problems.append(f"{path}: FILES {sorted(files)}, the README's row {sorted(row_files)}")
        codes = {term for term, _ in sections.get("EXIT STATUS", ("", []))[1] if term.isdigit()}
        row_codes = set(re.findall(r"\d+", exit_codes))
        if codes != row_codes:
            problems.append(f"{path}: EXIT STATUS {sorted(codes)}, the README's row {sorted(row_codes)}")
        words = [word.strip("[]<>") for span in code_spans(command_line) for word in span.split()]
        words += [span.split()[0] for span in code_spans(hands_over) if span.split()[0] != "..."]
        problems += [f"{path}: does not name {word}" for word in words if word and word not in text]

    meanings = {markdown_text(variable): markdown_text(meaning)
                for variable, meaning in readme_table(readme, "Environment")}
    described = set()
    for path, sections in pages.items():
        for variable, meaning in sections.get("ENVIRONMENT", ("", []))[1]:
            described.add(variable)
            if variable not in meanings:
                problems.append(f"{path}: {variable} is not in the README's table")
            elif meaning != meanings[variable]:
                problems.append(f"{path}: {variable}: '{meaning}', the README's table: '{meanings[variable]}'")
    problems += [f"{variable} of the README's table is in no page" for variable in meanings if variable not in described]

    for problem in problems:
        print(problem)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1], sys.argv[2:]))
