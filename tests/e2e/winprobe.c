/* Lists the visible top-level windows of the Wine desktop it runs in, with
 * their owners and the texts of their child controls, so that the end-to-end
 * tests can read message boxes and dialog fields, which X does not show.
 *
 * Output, one record a line, fields separated by tabs, with tab, carriage
 * return, line feed and backslash written as \t \r \n \\:
 *   window <handle> <class> <caption> <owner handle>
 *   child <control id> <class> <text>
 *
 * With the argument "clipboard" it prints instead the clipboard's sequence
 * number, the handle, class and process id of the window that holds the
 * clipboard open (0 - 0 when none); it opens nothing itself. With the
 * arguments "put TEXT" it puts TEXT on the clipboard as CF_TEXT, as a
 * Windows program copies, and fails with exit status 1 if the clipboard is
 * taken. With the argument "text" it prints the clipboard's CF_TEXT, escaped
 * as above, as a Windows program that pastes would read it; exit status 1 if
 * the clipboard is taken or holds no text.
 */
#include <stdio.h>
#include <string.h>
#include <windows.h>

static void PrintEscaped(const char* text) {
    for (const char* p = text; *p; ++p) {
        switch (*p) {
            case '\t':
                fputs("\\t", stdout);
                break;
            case '\r':
                fputs("\\r", stdout);
                break;
            case '\n':
                fputs("\\n", stdout);
                break;
            case '\\':
                fputs("\\\\", stdout);
                break;
            default:
                putchar(*p);
        }
    }
}

/* WM_GETTEXT is marshalled across processes, unlike GetWindowTextA, which
 * reads only captions of other processes' windows. */
static void ReadText(HWND window, char* text, int capacity) {
    DWORD_PTR copied = 0;
    text[0] = '\0';
    if (!SendMessageTimeoutA(window, WM_GETTEXT, (WPARAM)capacity, (LPARAM)text, SMTO_ABORTIFHUNG,
                             2000, &copied))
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

static int PrintClipboardState(void) {
    HWND holder = GetOpenClipboardWindow();
    char className[128] = "-";
    DWORD process = 0;
    if (holder) {
        GetClassNameA(holder, className, sizeof className);
        GetWindowThreadProcessId(holder, &process);
    }
    printf("%lu %lu %s %lu\n", (unsigned long)GetClipboardSequenceNumber(),
           (unsigned long)(ULONG_PTR)holder, className, (unsigned long)process);
    return 0;
}

static int PutClipboardText(const char* text) {
    size_t size = strlen(text) + 1;
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, size);
    if (!block) return 1;
    memcpy(GlobalLock(block), text, size);
    GlobalUnlock(block);
    if (!OpenClipboard(NULL)) {
        GlobalFree(block);
        return 1;
    }
    EmptyClipboard();
    int put = SetClipboardData(CF_TEXT, block) != NULL;
    CloseClipboard();
    if (!put) GlobalFree(block);
    return put ? 0 : 1;
}

static int PrintClipboardText(void) {
    if (!OpenClipboard(NULL)) return 1;
    HANDLE block = GetClipboardData(CF_TEXT);
    const char* text = block ? GlobalLock(block) : NULL;
    if (text) {
        PrintEscaped(text);
        GlobalUnlock(block);
    }
    CloseClipboard();
    fflush(stdout);
    return text ? 0 : 1;
}

int main(int argc, char** argv) {
    if (argc == 3 && strcmp(argv[1], "put") == 0) return PutClipboardText(argv[2]);
    if (argc == 2 && strcmp(argv[1], "clipboard") == 0) return PrintClipboardState();
    if (argc == 2 && strcmp(argv[1], "text") == 0) return PrintClipboardText();
    EnumWindows(PrintTopWindow, 0);
    fflush(stdout);
    return 0;
}
