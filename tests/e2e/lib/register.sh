# register_record <id> <name> [active]: one record of the user register as the sign-on program writes it:
# the ID's length 8 and the ID blank padded, a blank, the name's length 30 and the name padded to 38, a
# blank, the active flag (0 or 1; 1 unless told), a blank. 52 bytes; an ID or a name too long is cut.
register_record() { printf "\\x08%-8.8s \\x1e%-30.30s%8s \\x0${3:-1} " "$1" "$2" ''; }
