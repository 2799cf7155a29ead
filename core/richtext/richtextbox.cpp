#include "richtextbox.h"

struct RichTextBox::Private {};

RichTextBox::RichTextBox(QWidget *parent) : QTextEdit(parent), d(new Private) {}
RichTextBox::~RichTextBox() { delete d; }
