#pragma once
// "Imprimir oficios": asks the date and the text of an official letter before a print.
#include <QDate>
#include <QDialog>
#include <functional>

class nButton;
class nText;

class UT_IMPRIMEFORMATO : public QDialog {
    Q_OBJECT
public:
    explicit UT_IMPRIMEFORMATO(QWidget* parent = nullptr);
    nText* nText1 = nullptr; // "Fecha"
    nText* nText2 = nullptr; // "Oficio"
    nButton* nButton1[2] = {};

    // True when the user cancelled; after an accept false, with the date and the letter text.
    static bool Doit(QDate& fecha, QString& oficio);
    // Replaces the screen (tests, unattended runs): fills the dialog and presses a button.
    using Conductor = std::function<void(UT_IMPRIMEFORMATO&)>;
    static void setConductor(Conductor c);
    // The accept button: false (with the message) while the date or the text is missing.
    bool aceptar();

private:
    bool m_cancelado = true;
};
