/*
 * Passes the element name and the constructor's size on to the members.
 */
#include "TrvOTextElement.h"

TrvOTextElement::TrvOTextElement(TrvElementContext context, unsigned int w, unsigned int h)
    : TrvFieldContainer(context, "textElement"), width(*this, "width", w), height(*this, "height", h) {}
