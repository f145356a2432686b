/*
 * Edits four company-wide settings in a modal dialog. The boxes and the keys of Claves() are
 * paired by position alone, and both Leer and Grabar walk them by the same index. The constructor
 * builds the boxes and then loads them; accepting writes them all back, and cancelling closes
 * without writing.
 */
#include "maintenance/VAR_GENERALES.h"

#include "controls/nButton.h"
#include "controls/nFrame.h"
#include "controls/nText.h"
#include "core/MsgBox.h"
#include "core/RutinasAsistencia.h"
#include "core/mEngine.h"
#include "core/mFormas.h"
#include "core/ui/Constructor.h"

namespace {
const QString kTituloGenerales = QStringLiteral("Parámetros generales");
}

// The order is a contract with txtVar: index 3 is RSQL_ESPERA and must stay the box of waiting
// seconds. Reordering one side alone would store values under the wrong keys.
const std::array<QString, 4>& VAR_GENERALES::Claves()
{
    static const std::array<QString, 4> claves = {QStringLiteral("TAREAS_DIR"), QStringLiteral("RSQL_FIS"),
                                                  QStringLiteral("RSQL_LOG"), QStringLiteral("RSQL_ESPERA")};
    return claves;
}

VAR_GENERALES::VAR_GENERALES(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("VAR_GENERALES"));
    setWindowTitle(kTituloGenerales);
    setModal(true);
    ui::Constructor b(this);
    Frame1 = b.marco(this, {QStringLiteral("Frame1"), QStringLiteral("Directorio del administrador de tareas"), 120, 120, 7200, 780});
    txtVar[0] = b.texto(Frame1, {QStringLiteral("txtVar(0)"), nText::Directorio, QStringLiteral("Ruta del directorio"), 2400, 120, 360, 6960, 255});
    Frame2 = b.marco(this, {QStringLiteral("Frame2"), QStringLiteral("Respaldos"), 120, 1020, 7200, 1500});
    txtVar[1] = b.texto(Frame2, {QStringLiteral("txtVar(1)"), nText::Alfabetico, QStringLiteral("Ruta física del servidor"), 2400, 120, 360, 6960, 255});
    txtVar[2] = b.texto(Frame2, {QStringLiteral("txtVar(2)"), nText::Directorio, QStringLiteral("Ruta lógica del servidor"), 2400, 120, 720, 6960, 255});
    txtVar[3] = b.texto(Frame2, {QStringLiteral("txtVar(3)"), nText::numeros, QStringLiteral("Segundos de espera"), 2400, 120, 1080, 3600, 5});
    cmdAceptar = b.boton(this, {QStringLiteral("cmdAceptar"), QStringLiteral("&Aceptar"), 4560, 2700, 1300});
    cmdCancelar = b.boton(this, {QStringLiteral("cmdCancelar"), QStringLiteral("&Cancelar"), 6000, 2700, 1300});
    b.terminar();
    mFormas::ResizeForm(this);
    mFormas::DrawForm(this);
    connect(cmdAceptar, &nButton::Click, this, [this] {
        // A failed write keeps the window open with what was typed, so the clerk can try again.
        if (Grabar()) close();
    });
    connect(cmdCancelar, &nButton::Click, this, &QDialog::close);
    // Comes last because Leer writes to every txtVar, and these are null until the boxes are
    // built.
    Leer();
}

void VAR_GENERALES::Leer()
{
    for (size_t i = 0; i < txtVar.size(); ++i)
        txtVar[i]->setText(RutinasAsistencia::RegisterGet(Claves()[i]).trimmed());
}

bool VAR_GENERALES::Grabar()
{
    for (size_t i = 0; i < txtVar.size(); ++i) {
        // Every box is written, changed or not, and an emptied one stores an empty text.
        const QString valor = txtVar[i]->Text().toString().trimmed();
        // Stops at the first key that fails: if RSQL_LOG does, TAREAS_DIR and RSQL_FIS have
        // already been put and RSQL_ESPERA is not attempted.
        if (!RutinasAsistencia::RegisterPut(Claves()[i], valor)) {
            kv::MsgBox(QStringLiteral("No se pudo grabar ") + Claves()[i] + QLatin1Char('.'), kv::vbExclamation, kTituloGenerales);
            return false;
        }
    }
    return true;
}
