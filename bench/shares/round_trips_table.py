"""The table of bench/shares/round_trips from its figures, one a line: <step> <round trip> <figure> <value...>.
Requests and times are medians of the runs; a step "from the keys" is the whole run less the start to the
ID prompt (the median of the runs that ended there).
    round_trips_table.py <figures> <client files of the import>"""

import collections
import statistics
import sys

figures = collections.defaultdict(list)
for line in open(sys.argv[1]):
    step, trip, figure, value = line.rstrip("\n").split(" ", 3)
    figures[step, int(trip), figure].append(value)
files = int(sys.argv[2])
trips = sorted({trip for step, trip, figure in figures if not step.startswith("storm")})


def words(step, trip):
    """The words of each run's count of requests, as dictionaries."""
    runs = []
    for value in figures[step, trip, "requests"]:
        count, *rest = value.split(" ")
        run = {"requests": count}
        run.update(word.split("=", 1) for word in rest)
        runs.append(run)
    return runs


def median(values):
    return statistics.median(values) if values else None


def requests(step, trip):
    return median([int(run["requests"]) for run in words(step, trip)])


def seconds(step, trip):
    return median([float(value) for value in figures[step, trip, "seconds"]])


def difference(a, b):
    return None if a is None or b is None else a - b


def held(trip):
    return median([sum(float(s) for s in run["held"].split("+") if s) for run in words("known", trip)])


def hand_over(trip):
    mains = [float(value) for value in figures["known", trip, "main"]]
    removed = [float(run["removed"]) for run in words("known", trip) if "removed" in run]
    return median([main - gone for main, gone in zip(mains, removed)])


def per_file(trip, of):
    whole, none = of(f"import{files}", trip), of("import0", trip)
    return None if whole is None or none is None else (whole - none) / files


def print_storms():
    storms = sorted({(int(step[5:]), trip) for step, trip, figure in figures if step.startswith("storm")})
    if storms:
        print("\nKnown users signing on at once (the rest give up after 11 s)")
        print("| at once | round trip | handed over, each run | seconds to the last (median) |")
        for count, trip in storms:
            handed = " ".join(figures[f"storm{count}", trip, "handed"])
            print(f"| {count:>7} | {trip:>7} ms | {handed:<21} | {seconds(f'storm{count}', trip):.1f} |")


if not trips:
    print_storms()
    sys.exit(0)
first = trips[0]
kinds = lambda step: next((run.get("kinds", "") for run in words(step, first)), "").replace(":", " ").replace(",", ", ")
holdings = lambda step: next((run.get("holdings", "") for run in words(step, first)), "").replace("+", " + ")
start = lambda trip: requests("start", trip)
rows = [
    ("known sign-on, keys to main program", difference(requests("known", first), start(first)),
     f"lock holdings {holdings('known')}"),
    ("new user's sign-on, keys to main program", difference(requests("new", first), start(first)),
     f"lock holdings {holdings('new')}"),
    ("start of CORVLAN.EXE to the ID prompt", start(first), kinds("start")),
    ("the hand-over to the main program",
     median([int(run["handover"]) for run in words("known", first) if "handover" in run]), ""),
    ("the import, per client file", per_file(first, requests), f"import of {files} files less one of none"),
]
print(f"\nRequests at the SFTP server (medians of the runs at {first} ms)")
print(f"| {'step':<42} | requests | of them |")
for name, count, note in rows:
    shown = "-" if count is None else f"{count:g}"
    print(f"| {name:<42} | {shown:>8} | {note} |")
print(f"  known sign-on, the whole run: {kinds('known')}")

timed = [
    ("known sign-on, keys to main program", lambda t: difference(seconds("known", t), seconds("start", t))),
    ("  the lock held per known sign-on", held),
    ("  the hand-over (lock gone to main program)", hand_over),
    ("new user's sign-on, keys to main program", lambda t: difference(seconds("new", t), seconds("start", t))),
    ("start of CORVLAN.EXE to the ID prompt", lambda t: seconds("start", t)),
    (f"import of {files} client files, start to main", lambda t: seconds(f"import{files}", t)),
    ("  the import, per client file", lambda t: per_file(t, seconds)),
]
print(f"\nTimes in seconds (medians of {len(figures['start', first, 'seconds'])} runs); in brackets the ratio to"
      " the same step with no round trip added")
print(f"| {'step':<44} | " + " | ".join(f"{t:>3} ms" + " " * 8 for t in trips) + " |")
for name, figure in timed:
    base = figure(0) if 0 in trips else None
    cells = []
    for trip in trips:
        value = figure(trip)
        cell = "-" if value is None else f"{value:.3f}"
        if value is not None and base and trip != 0:
            cell += f" ({value / base:.1f}x)"
        cells.append(f"{cell:<14}")
    print(f"| {name:<44} | " + " | ".join(cells) + " |")

if 0 in trips and len(trips) > 1:
    print("\nRound trips one after another per step: (time - time with none added) / round trip")
    print(f"| {'step':<44} | " + " | ".join(f"{t:>3} ms" for t in trips if t) + " |")
    for name, figure in timed:
        base = figure(0)
        cells = ["-" if figure(t) is None or base is None else f"{(figure(t) - base) / (t / 1000):6.0f}"
                 for t in trips if t]
        print(f"| {name:<44} | " + " | ".join(cells) + " |")

print_storms()
