/*
 * Sends clock punches to the web kiosk, either from a dialog or unattended. Doit is the entry
 * point: it builds the window, lets preparar load the employee, dates and mode, and then either
 * exports at once without showing it or runs it modally, where nButton1_Click does the export.
 * Both ways go through the same exporta object, whose log is set in preparar, so that call must
 * come first.
 */
#include "devices/kiosko/UT_EXPORTACHECADASKIOSKO.h"

#include "controls/nButton.h"
#include "controls/nLabel.h"
#include "controls/nText.h"
#include "core/Globales.h"
#include "core/RutinasAsistencia.h"
#include "core/ui/Constructor.h"
#include "devices/Relojes.h"

namespace kv::devices {

namespace {
// Dates of the last export started with the button, for the callers that read them back.
QDate g_expUltimaIni, g_expUltimaFin;
} // namespace

UT_EXPORTACHECADASKIOSKO::UT_EXPORTACHECADASKIOSKO(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("UT_EXPORTACHECADASKIOSKO"));
    setWindowTitle(QStringLiteral("Exportar checadas a VuzeriRUV"));
    ui::Constructor b(this);
    nEmpresa = b.texto(this, {"nEmpresa", nText::Alfabetico, "Nombre empresa", 2400, 240, 360, 7200, 50});
    nURL = b.texto(this, {"nURL", nText::Alfabetico, "URL del Kiosko Web Paylorn", 2400, 240, 720, 7200, 255});
    nText2 = b.texto(this, {"nText2", nText::numeros, "Empleado", 2400, 240, 1080, 3600, 8});
    nFecha[0] = b.texto(this, {"nFecha_0", nText::fecha, "Desde el", 2400, 240, 1440, 3600});
    nFecha[1] = b.texto(this, {"nFecha_1", nText::fecha, "al", 400, 4080, 1440, 1800});
    nLabel2 = b.etiqueta(this, {"nLabel2", "", 240, 1860, 7200, 600});
    nButton1[0] = b.boton(this, {"nButton1_0", "Exportar", 4800, 2640, 1300});
    nButton1[1] = b.boton(this, {"nButton1_1", "Cerrar", 6300, 2640, 1140});
    for (int i = 0; i < 2; ++i) connect(nButton1[i], &nButton::Click, this, [this, i] { nButton1_Click(i); });
    b.terminar();
    nFecha[0]->setText(QDate::currentDate());
    nFecha[1]->setText(QDate::currentDate());
    nURL->setText(RutinasAsistencia::RegisterGet(QStringLiteral("URL_KIOSKO")));
    nEmpresa->setText(RutinasAsistencia::RegisterGet(QStringLiteral("NOM_EMP")));
}

void UT_EXPORTACHECADASKIOSKO::preparar(long empleado, const QDate& ini, const QDate& fin, bool desatendido)
{
    m_empleado = empleado;
    m_desatendido = desatendido;
    m_cancelado = false;
    nText2->setText(qlonglong(empleado));
    // An invalid date leaves the field as it is, which in a new window is today.
    if (ini.isValid()) nFecha[0]->setText(ini);
    if (fin.isValid()) nFecha[1]->setText(fin);
    nLabel2->setCaption(QString());
    // Unattended runs write their progress to the Relojes log; with the window visible an empty
    // Bitacora is set, also replacing one left by an earlier call.
    exporta.log = desatendido ? kv::Kiosko::Bitacora([](const QString& t) { Globales::AgregarComentario(t, Relojes::Rich1()); })
                              : kv::Kiosko::Bitacora();
    for (nButton* btn : nButton1) btn->setEnabled(!desatendido);
    for (nText* f : nFecha) f->setEnabled(!desatendido);
}

QString UT_EXPORTACHECADASKIOSKO::resultado() const
{
    return nLabel2->Caption();
}

void UT_EXPORTACHECADASKIOSKO::nButton1_Click(int index)
{
    if (index == 1) {
        // Set before closing because Doit derives its return value from it once exec ends.
        m_cancelado = true;
        close();
        return;
    }
    const QDate ini = nFecha[0]->Text().toDate(), fin = nFecha[1]->Text().toDate();
    if (!m_desatendido) {
        // Noted before the export starts, so Doit can hand the dates back whatever the export
        // returns.
        g_expUltimaIni = ini;
        g_expUltimaFin = fin;
    }
    RutinasAsistencia::RegisterPut(QStringLiteral("URL_KIOSKO"), nURL->Text().toString());
    RutinasAsistencia::RegisterPut(QStringLiteral("NOM_EMP"), nEmpresa->Text().toString());
    nLabel2->setCaption(QStringLiteral("Exportando. Espere..."));
    const QString r = exporta.ExportaChecadasAKiosko(m_empleado, ini, fin);
    // The result separates its parts with a bar; each becomes a line of the label, so a|b shows as
    // two lines.
    nLabel2->setCaption(QString(r).replace(QLatin1Char('|'), QLatin1Char('\n')));
}

bool UT_EXPORTACHECADASKIOSKO::Doit(long& empleado, QDate& ini, QDate& fin, bool desatendido)
{
    UT_EXPORTACHECADASKIOSKO w;
    w.preparar(empleado, ini, fin, desatendido);
    if (desatendido) {
        // Never shown: the export runs once with the given dates.
        w.exporta.ExportaChecadasAKiosko(empleado, ini, fin);
        return true;
    }
    w.exec();
    // The caller's dates are replaced by those in the fields when Exportar was last pressed, which
    // the user may have edited.
    ini = g_expUltimaIni;
    fin = g_expUltimaFin;
    return !w.cancelado();
}

} // namespace kv::devices
