/* Lists the visible top-level windows of the Wine desktop it runs in, with
 * their owners and the texts of their child controls, so that the end-to-end
 * tests can read message boxes and dialog fields, which X does not show.
 *
 * Output, one record a line, fields separated by tabs, with tab, carriage
 * return, line feed and backslash written as \t \r \n \\:
 *   window <handle> <class> <caption> <owner handle>
 *   child <control id> <class> <text>
 */
#include <stdio.h>
#include <windows.h>

static void PrintEscaped(const char* text) {
    for (const char* p = text; *p; ++p) {
        switch (*p) {
        case '\t': fputs("\\t", stdout); break;
        case '\r': fputs("\\r", stdout); break;
        case '\n': fputs("\\n", stdout); break;
        case '\\': fputs("\\\\", stdout); break;
        default: putchar(*p);
        }
    }
}

/* WM_GETTEXT is marshalled across processes, unlike GetWindowTextA, which
 * reads only captions of other processes' windows. */
static void ReadText(HWND window, char* text, int capacity) {
    DWORD_PTR copied = 0;
    text[0] = '\0';
    if (!SendMessageTimeoutA(window, WM_GETTEXT, (WPARAM)capacity, (LPARAM)text,
                             SMTO_ABORTIFHUNG, 2000, &copied))
        text[0] = '\0';
    text[capacity - 1] = '\0';
}

static BOOL CALLBACK PrintChild(HWND child, LPARAM unused) {
    char className[128];
    char text[8192];
    (void)unused;
    GetClassNameA(child, className, sizeof className);
    ReadText(child, text, sizeof text);
    printf("child\t%d\t", GetDlgCtrlID(child));
    PrintEscaped(className);
    putchar('\t');
    PrintEscaped(text);
    putchar('\n');
    return TRUE;
}

static BOOL CALLBACK PrintTopWindow(HWND window, LPARAM unused) {
    char className[128];
    char caption[1024];
    (void)unused;
    if (!IsWindowVisible(window)) return TRUE;
    GetClassNameA(window, className, sizeof className);
    ReadText(window, caption, sizeof caption);
    printf("window\t%lu\t", (unsigned long)(ULONG_PTR)window);
    PrintEscaped(className);
    putchar('\t');
    PrintEscaped(caption);
    printf("\t%lu\n", (unsigned long)(ULONG_PTR)GetWindow(window, GW_OWNER));
    EnumChildWindows(window, PrintChild, 0);
    return TRUE;
}

int main(void) {
    EnumWindows(PrintTopWindow, 0);
    fflush(stdout);
    return 0;
}
