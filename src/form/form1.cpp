/*
 * Looks up a control by its string name, comparing it with the Name held by the controls of the
 * requested kind. The result points into the form itself, or is nullptr when that kind has no such
 * name, as for textBox("Check1").
 */
#include "form/form1.h"

namespace {

template <typename Control, std::size_t N>
Control* findByName(Form1& form, const std::array<Control Form1::*, N>& members, std::string_view name)
{
    for (const auto member : members) {
        if ((form.*member).Name == name)
            return &(form.*member);
    }
    return nullptr;
}

} // namespace

TextBox* Form1::textBox(std::string_view name)
{
    return findByName(*this, TextBoxes, name);
}

Label* Form1::label(std::string_view name)
{
    return findByName(*this, Labels, name);
}

CheckBox* Form1::checkBox(std::string_view name)
{
    return findByName(*this, CheckBoxes, name);
}

CommandButton* Form1::commandButton(std::string_view name)
{
    return findByName(*this, CommandButtons, name);
}

Shape* Form1::shape(std::string_view name)
{
    return findByName(*this, Shapes, name);
}
