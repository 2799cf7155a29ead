#pragma once
// The start-up document: an RTF document carried in the program's resources under
// ":/Custom/<id>". The program runs without it; the editor then starts empty.

class RichTextBox;

// Loads resource id of type "Custom" into box; a missing resource leaves the box as it is.
// True when a document was loaded.
bool LoadResDocument(RichTextBox *box, int id);
