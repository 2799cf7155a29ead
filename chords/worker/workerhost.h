#pragma once
// What the chord worker window needs of the main window: the document, the boxes in which
// the last notation is kept for the key change, the chord table, and the commands that
// follow a run. The main window implements it.

#include "notetables.h"

#include <QString>

class DialogService;
class RichTextBox;

namespace kv::platform {
class Recordset;
}

class WorkerHost
{
public:
    virtual ~WorkerHost() = default;

    virtual RichTextBox &documentBox() = 0;      // the document (Form1.rtftext)
    virtual RichTextBox &notationTextBox() = 0;  // Form1.Rb1: the last notation's plain text
    virtual RichTextBox &diagramRunBox() = 0;    // Form1.Rb2: its diagrams
    // The chord table (Form1.AdoDel); null when the database could not be opened.
    virtual kv::platform::Recordset *chordTable() = 0;
    // The database's error when it could not be opened.
    virtual QString chordTableError() const = 0;
    virtual void Backup() = 0;
    virtual void setModifiedFlag(bool on) = 0;
    virtual void SetKeyChangeCommands(bool enabled) = 0;
    virtual DialogService &dialogService() = 0;
    // How the key change spells new notes (Form1.Opt1: sharps, Form1.Opt2: flats).
    virtual kv::chords::Accidentals accidentals() const = 0;
};
