#pragma once
// The designed face of the edition-6 terminal screens: a banner, the month's birthdays as
// photo cards, a list of the day, the notice text and picture chosen in the screen designer,
// and a result panel laid over the cards during a pass. The screen keeps its own labels; the
// face moves them into the panel.
#include <QDate>
#include <QString>

class QDialog;
class QFrame;
class QLabel;
class QLineEdit;
class QTextEdit;
class nGrid;

namespace kv::devices {

class FechaFoto;
class PantallaTerminal;

class CaraDisenada {
public:
    // tituloLista names the day list ("Personas con retardo:" or "Últimos consumos").
    CaraDisenada(PantallaTerminal* w, const QString& tituloLista);

    // The face's opening after the screen's own: birthday cards and notices.
    void abrir();
    // Empties the cards and reloads them when they were loaded at opening (a new day).
    void recargaCumpleanos();
    void CargaCumpleanos();
    // The notices: the picture of DCH_PIC and the text of DCH_TEXT when their files exist.
    void cargaAvisos();
    // Idle: the panel hidden, the cards and their label shown when there is a card.
    void reinicia();
    // A person identified: the entry and card number into the panel, the panel over the cards.
    void muestraPanel(const QString& numero, const QString& tarjeta);

    // Plain text of a rich-text file's content; text that is not rich text is returned as is.
    static QString textoRtf(const QByteArray& rtf);

    QLabel *imgSup, *lblCumple, *lblLista, *lblAvisos, *Image1, *Label5, *FrameAbajo;
    QFrame *Ventana, *nFrame2;
    QLineEdit* nText1;
    QTextEdit* RichTextBox1;
    FechaFoto* FechaFoto1;
    nGrid* nGrid1;
    bool m_cumpleanos = false;

private:
    PantallaTerminal* m_w;
};

} // namespace kv::devices
