/*
 * Shows a small dialog that exports canteen consumptions for a range of dates, or runs the same
 * export with no dialog. Doit is the entry point: its automatico argument chooses between calling
 * ExportaConsumos directly and opening the window. In the window, Exportar stores the address and
 * company name, runs the export and shows the returned text, leaving the window open for another
 * run.
 */
#include "production/comedor/UT_EXPORTACONSUMOS.h"

#include "controls/nButton.h"
#include "controls/nFrame.h"
#include "controls/nLabel.h"
#include "controls/nText.h"
#include "core/Db.h"
#include "core/RutinasAsistencia.h"
#include "core/ui/Constructor.h"
#include "production/comedor/ExportaConsumos.h"

namespace kv::production {

using comedor::ExportaConsumos;

// The address and company name start from the values that Exportar stored last. The dates and the
// employee are left for Doit to fill in.
UT_EXPORTACONSUMOS::UT_EXPORTACONSUMOS(QWidget* parent) : QDialog(parent)
{
    setObjectName(ExportaConsumos::kModulo);
    setWindowTitle(QStringLiteral("Exportar consumos de comedor a VuzeriRUV"));
    ui::Constructor b(this);
    nFrame* frame2 = b.marco(this, {"Frame2", "", 120, 120, 7600, 1700});
    b.etiqueta(frame2, {"nLabel1", "Ejemplo: http://servidor:8080", 120, 240, 7300});
    nEmpresa = b.texto(frame2, {"nEmpresa", nText::Alfabetico, "Nombre empresa", 2600, 120, 600, 5400, 20});
    nURL = b.texto(frame2, {"nURL", nText::Alfabetico, "URL del Kiosko Web Paylorn", 2600, 120, 1000, 7300, 255});
    nFrame* frame1 = b.marco(this, {"Frame1", "", 120, 1950, 7600, 1900});
    nText2 = b.texto(frame1, {"nText2", nText::numeros, "Empleado", 1200, 120, 240, 2800, 0});
    // Disabled because the number is there to be read; Exportar doesn't use it.
    nText2->setEnabled(false);
    nFecha[0] = b.texto(frame1, {"nFecha(0)", nText::fecha, "Desde el", 1200, 120, 640, 2800});
    nFecha[1] = b.texto(frame1, {"nFecha(1)", nText::fecha, "al", 500, 3200, 640, 2200});
    nLabel2 = b.etiqueta(frame1, {"nLabel2", "", 120, 1080, 7300, 600});
    nLabel2->setForeColor(Qt::red);
    nButton1[0] = b.boton(this, {"nButton1(0)", "Exportar", 4300, 3980, 1600});
    nButton1[1] = b.boton(this, {"nButton1(1)", "Cerrar", 6100, 3980, 1600});
    b.terminar();
    nURL->setText(RutinasAsistencia::RegisterGet(QStringLiteral("URL_KIOSKO")));
    nEmpresa->setText(RutinasAsistencia::RegisterGet(QStringLiteral("NOM_EMP")));
    connect(nButton1[0], &nButton::Click, this, &UT_EXPORTACONSUMOS::Exportar);
    connect(nButton1[1], &nButton::Click, this, &QDialog::reject);
}

void UT_EXPORTACONSUMOS::Exportar()
{
    // Both settings are stored before the export object is made, since that object gets only the
    // connection, a flag and the two dates from here.
    RutinasAsistencia::RegisterPut(QStringLiteral("URL_KIOSKO"), nURL->Text().toString());
    RutinasAsistencia::RegisterPut(QStringLiteral("NOM_EMP"), nEmpresa->Text().toString());
    nLabel2->setCaption(QStringLiteral("Exportando. Espere..."));
    ExportaConsumos e(kv::cnn(), false);
    nLabel2->setCaption(e.Exporta(nFecha[0]->property("Text").toDate(), nFecha[1]->property("Text").toDate()));
    nLabel2->show();
    // Set after each run, whatever text came back; Doit reads it to decide whether to hand dates
    // back to the caller.
    m_exportado = true;
}

bool UT_EXPORTACONSUMOS::Doit(long& empleado, QDate& desde, QDate& hasta, bool& automatico)
{
    // The employee is only shown: the export covers every employee of the range.
    if (automatico) {
        // The caller's dates are used as they come, without the fallback to today that the window
        // applies, and the returned text is dropped.
        ExportaConsumos(kv::cnn(), true).Exporta(desde, hasta);
        return true;
    }
    UT_EXPORTACONSUMOS w;
    w.nText2->setText(qlonglong(empleado));
    // A missing date falls back to today, so a call with two invalid dates opens on a range of one
    // day.
    w.nFecha[0]->setText(desde.isValid() ? desde : QDate::currentDate());
    w.nFecha[1]->setText(hasta.isValid() ? hasta : QDate::currentDate());
    const int r = w.exec();
    // Without an export the caller's dates stay as they were, even if the boxes were edited.
    if (w.m_exportado) {
        desde = w.nFecha[0]->property("Text").toDate();
        hasta = w.nFecha[1]->property("Text").toDate();
    }
    return r != QDialog::Rejected;
}

} // namespace kv::production
