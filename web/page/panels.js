// The menu and the chooser where they are panels over the board: a button
// opens each, Escape or a choice closes it, and the board then has the
// focus again, so that Space or Enter cannot run the chosen button twice.

export class Panel {
    constructor(element, button) {
        this.element = element;
        this.button = button;
    }

    // A panel CSS shows in the page's flow is always there.
    isSheet() { return getComputedStyle(this.element).position === 'fixed'; }

    isOpen() { return this.element.classList.contains('open') && this.isSheet(); }

    toggle() { this.isOpen() ? this.close() : this.open(); }

    open() {
        this.element.classList.add('open');
        this.button.setAttribute('aria-expanded', 'true');
        this.element.querySelector('.current, button')?.focus();
    }

    close() {
        this.element.classList.remove('open');
        this.button.setAttribute('aria-expanded', 'false');
    }
}

export function setUpPanels({menu, menuButton, chooser, chooserButton, board}) {
    const panels = {menu: new Panel(menu, menuButton), chooser: new Panel(chooser, chooserButton)};
    const focusBoard = () => {
        if (!document.querySelector('dialog[open]')) board.focus({preventScroll: true});
    };
    const closeAll = () => {
        for (const panel of Object.values(panels)) panel.close();
    };
    chooser.querySelector('.close-chooser').addEventListener('click', () => {
        panels.chooser.close();
        focusBoard();
    });
    // A button chosen in either: the panel closes before its command runs.
    for (const element of [menu, chooser]) {
        element.addEventListener('click', (event) => {
            if (!event.target.closest('button') || event.target.closest('.close-chooser')) return;
            closeAll();
            focusBoard();
        });
    }
    document.addEventListener('keydown', (event) => {
        if (event.key !== 'Escape' || document.querySelector('dialog[open]')) return;
        if (!Object.values(panels).some((panel) => panel.isOpen())) return;
        event.preventDefault();
        closeAll();
        focusBoard();
    });
    // A tap on the board beside an open panel closes it.
    board.addEventListener('pointerdown', closeAll);
    return {
        toggleMenu: () => {
            panels.chooser.close();
            panels.menu.toggle();
        },
        toggleChooser: () => {
            panels.menu.close();
            panels.chooser.toggle();
        },
        focusBoard,
    };
}
