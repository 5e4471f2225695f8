/*
 * Reads the script a line at a time: a stream takes the frame number and the event word, then what
 * remains of the line is kept whole and read as that event requires. Events are appended to out,
 * which is not cleared first. The first bad line stops the parse with false, so the events before
 * it stay in out.
 */
#include "InputScript.h"

#include <sstream>

bool ParseInputScript(const std::string& text, int (*keyFromName)(const char*), std::vector<ScriptedInput>& out,
                      std::string& error)
{
    std::istringstream lines(text);
    std::string line;
    int lineNo = 0;
    while (std::getline(lines, line)) {
        ++lineNo;
        // getline removes only '\n'; with CRLF line ends the button would read "left\r" and match
        // nothing.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        size_t first = line.find_first_not_of(" \t");
        if (first == std::string::npos || line[first] == '#') continue;
        std::istringstream in(line);
        ScriptedInput e;
        std::string cmd;
        auto fail = [&](const char* why) {
            error = "input script line " + std::to_string(lineNo) + ": " + why;
            return false;
        };
        // Order is not checked, so frames may go backwards, but "-1 move 3 4" is refused.
        if (!(in >> e.frame >> cmd) || e.frame < 0) return fail("expected <frame> <event>");
        std::string rest;
        std::getline(in, rest);
        size_t start = rest.find_first_not_of(" \t");
        // Only leading blanks go: "5 text  hi there" gives "hi there", and trailing blanks stay,
        // so "press left " with one is refused.
        rest = start == std::string::npos ? std::string() : rest.substr(start);
        std::istringstream args(rest);
        if (cmd == "move") {
            e.kind = ScriptedInput::Move;
            if (!(args >> e.x >> e.y)) return fail("move needs <x> <y>");
        } else if (cmd == "press" || cmd == "release") {
            e.kind = cmd == "press" ? ScriptedInput::Press : ScriptedInput::Release;
            if (rest == "left") e.key = HGEK_LBUTTON;
            else if (rest == "right") e.key = HGEK_RBUTTON;
            else if (rest == "middle") e.key = HGEK_MBUTTON;
            else return fail("press/release needs left, right or middle");
        } else if (cmd == "wheel") {
            e.kind = ScriptedInput::Wheel;
            if (!(args >> e.wheel)) return fail("wheel needs <n>");
        } else if (cmd == "keydown" || cmd == "keyup") {
            e.kind = cmd == "keydown" ? ScriptedInput::KeyDown : ScriptedInput::KeyUp;
            // The whole rest is the name, since names such as "Left Shift" contain a space.
            // Without a lookup function every key line fails.
            e.key = keyFromName ? keyFromName(rest.c_str()) : 0;
            if (!e.key) return fail("unknown key name");
        } else if (cmd == "text") {
            e.kind = ScriptedInput::Text;
            e.text = rest;
        } else if (cmd == "focus") {
            if (rest == "lost") e.kind = ScriptedInput::FocusLost;
            else if (rest == "gained") e.kind = ScriptedInput::FocusGained;
            else return fail("focus needs lost or gained");
        } else {
            return fail("unknown event");
        }
        out.push_back(e);
    }
    return true;
}
