// The editor's part of the page.

export const editorMarkup = `
<div class="editor-start" role="group" aria-label="Start from">
  <h2>Editor</h2>
  <button type="button" data-mode="play">Play</button>
  <label>Width <input id="editor-width" type="number" inputmode="numeric" value="7"></label>
  <label>Height <input id="editor-height" type="number" inputmode="numeric" value="7"></label>
  <button type="button" data-editor="new-room">New empty room</button>
  <button type="button" data-editor="from-game">Puzzle being played</button>
  <button type="button" data-editor="open">Open .kvn...</button>
  <input id="editor-file" type="file" accept=".kvn" hidden>
  <p class="editor-message" role="status"></p>
</div>
<div class="editor-palette" role="toolbar" aria-label="Palette"></div>
<div class="editor-work">
  <div class="editor-area">
    <div class="editor-board">
      <canvas id="editor-board" tabindex="0" width="0" height="0"></canvas>
      <div class="editor-cursor" aria-hidden="true"></div>
    </div>
  </div>
  <div class="editor-side">
    <div class="editor-tools" role="group" aria-label="Edit">
      <button type="button" data-editor="undo" title="Ctrl+Z">Undo edit</button>
      <button type="button" data-editor="redo" title="Ctrl+Y">Redo edit</button>
      <button type="button" data-editor="turn" title="O">Turn box</button>
      <button type="button" data-editor="clear" title="Delete">Clear square</button>
    </div>
    <div class="editor-resize" role="group" aria-label="Size">
      <span>Top</span>
      <button type="button" data-resize="top 1" aria-label="Add a row at the top">+</button>
      <button type="button" data-resize="top -1" aria-label="Remove the top row">&minus;</button>
      <span>Bottom</span>
      <button type="button" data-resize="bottom 1" aria-label="Add a row at the bottom">+</button>
      <button type="button" data-resize="bottom -1" aria-label="Remove the bottom row">&minus;</button>
      <span>Left</span>
      <button type="button" data-resize="left 1" aria-label="Add a column at the left">+</button>
      <button type="button" data-resize="left -1" aria-label="Remove the left column">&minus;</button>
      <span>Right</span>
      <button type="button" data-resize="right 1" aria-label="Add a column at the right">+</button>
      <button type="button" data-resize="right -1" aria-label="Remove the right column">&minus;</button>
    </div>
    <dl id="editor-facts" aria-live="polite">
      <dt>Reader</dt><dd data-fact="reader"></dd>
      <dt>Size</dt><dd data-fact="size"></dd>
      <dt>Boxes</dt><dd data-fact="boxes"></dd>
      <dt>Walls</dt><dd data-fact="walls"></dd>
      <dt>Marked boxes</dt><dd data-fact="marked"></dd>
      <dt>Starts solved</dt><dd data-fact="solved"></dd>
      <dt>Solvable</dt><dd data-fact="proof"></dd>
      <dt>Rating</dt><dd data-fact="rating"><span class="grade"></span><ul class="measures"></ul></dd>
    </dl>
    <div class="editor-save" role="group" aria-label="Save">
      <label>Name <input id="editor-name" value="drawing" autocomplete="off" spellcheck="false"></label>
      <button type="button" data-editor="test-play">Test play</button>
      <button type="button" data-editor="download">Download .kvn</button>
      <button type="button" data-editor="copy-text">Copy puzzle text</button>
      <button type="button" data-editor="share">Copy share link</button>
      <button type="button" data-editor="keep">Keep in this browser</button>
      <label>Kept <select id="editor-kept"></select></label>
      <button type="button" data-editor="open-kept">Open kept</button>
      <button type="button" data-editor="forget-kept">Forget kept</button>
    </div>
  </div>
</div>
<dialog id="editor-text-box">
  <form method="dialog">
    <p>The browser does not let the page use the clipboard. Copy the <span class="what"></span>
      from here:</p>
    <textarea rows="8" cols="52" readonly spellcheck="false"></textarea>
    <button value="close">Close</button>
  </form>
</dialog>
`;
