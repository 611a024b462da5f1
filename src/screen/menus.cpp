// The menu bar in the opening screen's lower panel and the two pick-list menus that choose
// the frame style and the shadow style of the quote header.
#include "screen/menus.h"

#include "screen/primitives.h"
#include "core/state.h"
#include "platform/console.h"
#include "platform/keyboard.h"
#include "screen/samples.h"

namespace {

constexpr const char* border_opts[] = {
    "     Dbl Vert/Sgl Horiz     ",
    "     Sgl Vert/Dbl Horiz     ",
    "     Dbl Vert/Dbl Horiz     ",
    "     Sgl Vert/Sgl Horiz     ",
    "       Computer Paper       ",
    "          Windows           ",
};

constexpr const char* shadow_opts[] = {
    "    Shadow style #1 - \xB0\xB0    ",
    "    Shadow style #2 - \xB1\xB1    ",
    "    Shadow style #3 - \xB2\xB2    ",
    "    Shadow style #4 - \xDB\xDF    ",
    "        No Shadows          ",
};

constexpr const char* bar_text = "[Q]uote Menu     Use [D]efaults     [S]amples     [E]xit  ";

// The bar's hot keys and where they stand on row 21.
struct HotKey {
    int col;
    const char* label;
};
constexpr HotKey hot_keys[] = {
    {11, "[Q]"},
    {32, "[D]"},
    {47, "[S]"},
    {61, "[E]"},
};

constexpr int entry_col = 2;  // window column of the 28-character entries
constexpr int first_row = 5;  // window row of entry 0



void write_entry(const char* const* entries, int pos, int fg, int bg) {
    textcolor(fg);
    textbackground(bg);
    gotoxy(entry_col, first_row + pos);
    cprintf("%s", entries[pos]);
}

// Frame, shadow, dimmed continuations of the backdrop's lines and the title bar.
void draw_pick_list_frame(const char* qtitle) {
    window(25, 9, 55, 20);
    clrscr();
    textcolor(LIGHTCYAN);
    box_shell(1, 1, 30, 11, LineSet::DoubleVertical);

    textcolor(DARKGRAY);
    window(25, 9, 56, 22);
    shadow(1, 1, 30, 11, "\xB0", "\xB0");
    gotoxy(31, 8);
    cprintf("\xCD\xCD");  // the logo's stroke on row 16
    gotoxy(1, 12);
    repeat("\xCD", 32);   // the lower panel's top line on row 20

    textcolor(LIGHTCYAN);
    textbackground(LIGHTGRAY);
    gotoxy(1, 1);
    cprintf("\xD6");
    repeat("\xC4", 28);
    cprintf("\xB7");
    gotoxy(1, 2);
    cprintf("\xBA");
    gotoxy(2, 2);
    repeat(" ", 28);
    gotoxy(30, 2);
    cprintf("\xBA");
    textcolor(BLUE);
    gotoxy(15 - text_len(qtitle) / 2, 2);
    cprintf("%s", qtitle);
    textcolor(LIGHTCYAN);
    gotoxy(1, 3);
    cprintf("\xC7");
    gotoxy(30, 3);
    cprintf("\xB6");
    gotoxy(2, 3);
    repeat("\xC4", 28);
}

// Shows a pick list of entries 0..last and returns the index taken with Enter.
int pick_list(const char* qtitle, const char* const* entries, int last) {
    const uint8_t attr = current_attribute();
    draw_pick_list_frame(qtitle);

    textbackground(BLACK);
    for (int j = 0; j <= last; ++j) write_entry(entries, j, LIGHTCYAN, BLACK);
    write_entry(entries, 0, WHITE, CYAN);
    int pos = 0;
    int good = 0;
    int choice = 0;

    while (!good) {
        switch (gkey()) {
        case kKeyEnter:
            choice = pos;
            good = 1;
            break;
        case kKeyDown:
            write_entry(entries, pos, LIGHTCYAN, BLACK);
            pos = pos < last ? pos + 1 : 0;
            write_entry(entries, pos, WHITE, CYAN);
            break;
        case kKeyUp:
            write_entry(entries, pos, LIGHTCYAN, BLACK);
            pos = pos > 0 ? pos - 1 : last;
            write_entry(entries, pos, WHITE, CYAN);
            break;
        default: break;
        }
    }

    textcolor(attr & 0x8F);
    textbackground(BLACK);
    window(1, 1, 80, 25);
    return choice;
}

void draw_bar() {
    gotoxy(11, 21);
    repeat(" ", 58);
    textcolor(LIGHTCYAN);
    gotoxy(11, 21);
    cprintf("%s", bar_text);
    textcolor(WHITE);
    for (const HotKey& k : hot_keys) {
        gotoxy(k.col, 21);
        cprintf("%s", k.label);
    }
    textcolor(LIGHTCYAN);
    gotoxy(11, 21);
    set_cursor_shape(CursorShape::Hidden);
}

}  // namespace

int border_menu() { return pick_list("Quoting Menu", border_opts, 5); }

int shadow_menu() { return pick_list("Shadow Menu", shadow_opts, 4); }

void do_menu() {
    int good = 0;
    int nochoice = 1;
    window(1, 1, 80, 25);
    gotoxy(11, 21);
    repeat(" ", 58);

    while (nochoice) {
        draw_bar();
        while (!good) {
            // A key without a character arrives as 0, then its scan code, which is matched too.
            int choice = getch_plain();
            if (choice >= 'a' && choice <= 'z') choice -= 'a' - 'A';
            switch (choice) {
            case 'Q':
                good = 1;
                kt.border = static_cast<FrameStyle>(border_menu());
                kt.shadetype = static_cast<ShadowStyle>(shadow_menu());
                nochoice = 0;
                break;
            case 'D':
            case 'E':
                good = 1;
                nochoice = 0;
                break;
            case 'S': sample_menu(); break;
            default: break;
            }
        }
    }
    set_cursor_shape(CursorShape::Normal);
}
