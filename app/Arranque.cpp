/*
 * Sorts the command line into a start mode, fixes the number format, registers the areas and runs
 * backup tasks without a screen. Analizar only classifies the arguments: the terminal text it
 * keeps has still to pass ParseTerminal, and the name after --tareas is what CorrerTareas takes.
 * CorrerTareas installs its message box answerer before it checks the format and calls Registrar,
 * so that a refusal by Registrar is written out instead of waiting for a click. Registrar wraps
 * RegistrarAreas and remembers the outcome for the life of the process.
 */
#include "app/Arranque.h"

#include "attendance/PRO_CHKMANUAL.h"
#include "attendance/RegistroAttendance.h"
#include "core/MsgBox.h"
#include "core/RegistroCore.h"
#include "devices/RegistroDevices.h"
#include "devices/Relojes.h"
#include "devices/cConsolaRelojes.h"
#include "devices/kiosko/UT_EXPORTACHECADASKIOSKO.h"
#include "engine/RegistroEngine.h"
#include "maintenance/RegistroMaintenance.h"
#include "maintenance/UT_TAREAS.h"
#include "maintenance/CorreTareas.h"
#include "app/Empresas.h"
#include "controls/nAdo.h"
#include "core/clsIni.h"
#include "app/LOG_LOGIN.h"
#include "app/MDIMain.h"
#include "core/ModoInicio.h"
#include "payroll/RegistroPayroll.h"
#include "personnel/RegistroPersonnel.h"
#include "production/RegistroProduction.h"
#include "production/comedor/ExportaConsumos.h"
#include "production/comedor/UT_EXPORTACONSUMOS.h"
#include "reports/RegistroReports.h"

#include <QApplication>
#include <QDateTime>
#include <QFileInfo>
#include <QTextStream>
#include <QLocale>
#include <clocale>

namespace Arranque {

Linea Analizar(const QString& programPath, const QStringList& args)
{
    Linea l;
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args.at(i);
        if (a == QLatin1String("--demo")) {
            l.demo = true;
        } else if (a == QLatin1String("--tareas") && i + 1 < args.size()) {
            // The increment consumes the file name, so it is not read again as a terminal:
            // "--tareas x.tsk PLANTA_E1" gives tareas x.tsk and terminal PLANTA_E1. A last
            // --tareas with nothing after it falls to the next branch and is ignored.
            l.tareas = args.at(++i);
        } else if (a.startsWith(QLatin1String("--")) || a.startsWith(QLatin1String("-platform"))) {
            // Qt's own options were taken by QApplication; ignore the rest of the program's.
        } else if (l.terminal.isEmpty() && !a.trimmed().isEmpty()) {
            // The first plain argument wins and later ones are dropped. args must come without the
            // program's own path, which would be taken for the terminal here.
            l.terminal = a.trimmed();
        }
    }
    // The executable's name outranks the terminal text, which may be filled even in LeerRelojes
    // mode; look at modo before using it.
    if (QFileInfo(programPath).fileName().contains(QLatin1String("LEERRELOJES"), Qt::CaseInsensitive))
        l.modo = kv::ModoInicio::LeerRelojes;
    else if (!l.terminal.isEmpty())
        l.modo = kv::ModoInicio::Terminal;
    return l;
}

bool ParseTerminal(const QString& text, Terminal& t, QString& error)
{
    t = Terminal();
    const int us = text.indexOf(QLatin1Char('_'));
    // Refuses a text with no underscore (-1), with nothing before it (0) or with nothing after it,
    // so that reading the character at us + 1 stays in range.
    if (us <= 0 || us + 1 >= text.size()) {
        error = QStringLiteral("La línea de comandos \"") + text
                + QStringLiteral("\" no es válida. Use EMPRESA_E1, EMPRESA_P1 o EMPRESA_C1.");
        return false;
    }
    t.empresa = text.left(us).trimmed();
    t.pantalla = text.at(us + 1).toUpper();
    if (t.pantalla != QLatin1Char('E') && t.pantalla != QLatin1Char('P') && t.pantalla != QLatin1Char('C')) {
        error = QStringLiteral("La pantalla \"") + text.at(us + 1)
                + QStringLiteral("\" no existe. Use E (lector de tarjetas), P (lector de incidencias) o C (comedor).");
        return false;
    }
    QString digits;
    for (QChar c : text.mid(us + 2))
        if (c.isDigit()) digits += c;
    // Nine digits at most, since 999999999 fits an int and a longer number might not. Without
    // digits the result is 0, so EMPRESA_E is accepted as number 0.
    t.numero = digits.left(9).toInt();
    return true;
}

QString mensajeFormatoNumerico()
{
    return QStringLiteral("El programa requiere el formato numérico de Español (México): "
                          "punto (.) como separador decimal y coma (,) como separador de miles.");
}

bool FormatoNumerico()
{
    // Numbers in texts the program writes and parses never depend on the system's locale.
    std::setlocale(LC_NUMERIC, "C");
    const QLocale mx(QLocale::Spanish, QLocale::Mexico);
    QLocale::setDefault(mx);
    // A default-constructed QLocale takes the default just set, so the test covers what later
    // formatting will really use: 1234.5 has to come out as 1,234.5.
    const QLocale now;
    return now.decimalPoint() == QLatin1String(".") && now.groupSeparator() == QLatin1String(",");
}

// The hooks set between the registrations are global, not held by r, so a call with another
// Registro sets them again.
void RegistrarAreas(kv::Registro& r)
{
    kv::core::registrar(r);
    kv::engine::registrar(r);
    kv::devices::registrar(r);
    kv::personnel::registrar(r);
    kv::attendance::registrar(r);
    kv::payroll::registrar(r);
    kv::production::registrar(r);
    // The clock console sends the day's canteen consumptions; the lines go to its collection log.
    kv::production::comedor::ExportaConsumos::setBitacora([](const QString& l) { Globales::AgregarComentario(l, Relojes::Rich1()); });
    kv::devices::cConsolaRelojes::exportaConsumosInicial = [](const QDate& dia) {
        long empleado = 0;
        QDate desde = dia, hasta = dia;
        bool automatico = true;
        kv::production::UT_EXPORTACONSUMOS::Doit(empleado, desde, hasta, automatico);
    };
    kv::maintenance::registrar(r);
    // Closing the task administrator gives the toolbar and the login window back.
    UT_TAREAS::setAlCerrar([] {
        // There may be no main window, as in a --tareas run. In unattended mode this line leaves
        // the toolbar disabled.
        if (MDIMain* m = MDIMain::instancia(); m && m->sToolBar) m->sToolBar->setEnabled(!kv::modoDesatendido());
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<LOG_LOGIN*>(w)) w->setEnabled(true);
    });
    kv::reports::registrar(r);
    // The punch editor's kiosk button reaches the export of devices/.
    PRO_CHKMANUAL::exportaKiosko = [](long empleado, const QDate& ini, const QDate& fin, bool desatendido) {
        long e = empleado;
        QDate a = ini, b = fin;
        kv::devices::UT_EXPORTACHECADASKIOSKO::Doit(e, a, b, desatendido);
    };
}

bool Registrar()
{
    // A refusal is kept as well: later calls show the box again and return false without
    // registering anything twice.
    static int estado = 0; // 0 not yet, 1 done, -1 refused
    if (estado == 0) {
        kv::Registro r;
        RegistrarAreas(r);
        estado = r.tablas().conflicts().isEmpty() ? 1 : -1;
    }
    if (estado > 0) return true;
    kv::MsgBox(QStringLiteral("El programa no puede iniciar: hay columnas declaradas dos veces de forma distinta.\n")
                   + kv::schema::catalogue().conflicts().join(QLatin1Char('\n')),
               kv::vbCritical, QStringLiteral("Kronvale"));
    return false;
}

int CorrerTareas(const QString& archivo)
{
    // Holds nothing of this call: the box answerer stays installed after it returns.
    const auto escribe = [](const QString& linea) {
        QTextStream(stdout) << QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) << ' ' << linea << Qt::endl;
    };
    kv::setMsgBoxAnswerer([escribe](const QString& prompt, int flags, const QString& title) {
        // Line breaks become spaces so that each box takes one line of the output.
        escribe(QStringLiteral("[") + title + QStringLiteral("] ") + QString(prompt).replace(QLatin1Char('\n'), QLatin1Char(' ')));
        // Nobody is there to put a file right: a run never retries.
        const int botones = flags & 7;
        // The low three bits of flags hold the button set, as in Visual Basic's MsgBox numbering:
        // retry and cancel with the critical icon is 5 + 16 = 21, and 21 & 7 = 5.
        if (botones == kv::vbRetryCancel) return kv::vbCancel;
        if (botones == kv::vbAbortRetryIgnore) return kv::vbAbort;
        return kv::defaultAnswer(flags);
    });
    if (!FormatoNumerico()) {
        escribe(mensajeFormatoNumerico());
        return 1;
    }
    // Nothing is written here because Registrar's own box has already gone through the answerer.
    if (!Registrar()) return 1;
    clsIni menu;
    menu.ReadFile();
    nAdo ado;
    // A database found in the menu is opened with that company's settings, whatever the provider;
    // only one missing there is opened directly as a Jet file, and then only for provider 1. This
    // callback and the closing one share ado, so a database has to be closed before the next is
    // opened.
    const auto abre = [&](const QString&, const QString& database, int provider, QString& error) {
        if (const int i = menu.dbFind(database); i > 0) {
            Empresas::Configurar(ado, menu, i);
        } else if (provider == 1) {
            ado.setAdoCnProvider(adoJet);
            ado.setAdoJetDatabase(database);
        } else {
            error = QStringLiteral("la base de datos ") + database + QStringLiteral(" no está en el menú de empresas.");
            return false;
        }
        return Empresas::Conectar(ado, 1, 0, {}, error);
    };
    const kv::maintenance::ResultadoTareas r =
        kv::maintenance::CorreTareas(archivo, QDateTime::currentDateTime(), abre, [&ado] { Empresas::Desconectar(ado); });
    // The log is printed after the whole run, so the time on these lines is that of printing, and
    // boxes raised during the run appear above them.
    for (const QString& l : r.bitacora) escribe(l);
    escribe(QStringLiteral("Respaldos hechos: %1; con falla: %2.").arg(r.hechas).arg(r.fallidas));
    return r.ok() ? 0 : 1;
}

} // namespace Arranque
