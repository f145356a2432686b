#include "app/Arranque.h"

#include "core/Schema.h"
#include "core/SchemaFrame.h"

#include <QFileInfo>
#include <QLocale>
#include <clocale>

#if __has_include("engine/SchemaEngine.h")
#include "engine/SchemaEngine.h"
#define KV_HAS_ENGINE_SCHEMA 1
#endif
#if __has_include("engine/SchemaShifts.h")
#include "engine/SchemaShifts.h"
#define KV_HAS_SHIFTS_SCHEMA 1
#endif
#if __has_include("devices/SchemaDevices.h")
#include "devices/SchemaDevices.h"
#define KV_HAS_DEVICES_SCHEMA 1
#endif
#if __has_include("personnel/SchemaPersonnel.h")
#include "personnel/SchemaPersonnel.h"
#define KV_HAS_PERSONNEL_SCHEMA 1
#endif
#if __has_include("attendance/SchemaAttendance.h")
#include "attendance/SchemaAttendance.h"
#define KV_HAS_ATTENDANCE_SCHEMA 1
#endif
#if __has_include("payroll/SchemaPayroll.h")
#include "payroll/SchemaPayroll.h"
#define KV_HAS_PAYROLL_SCHEMA 1
#endif
#if __has_include("production/SchemaProduction.h")
#include "production/SchemaProduction.h"
#define KV_HAS_PRODUCTION_SCHEMA 1
#endif
#if __has_include("maintenance/SchemaMaintenance.h")
#include "maintenance/SchemaMaintenance.h"
#define KV_HAS_MAINTENANCE_SCHEMA 1
#endif
#if __has_include("reports/SchemaReports.h")
#include "reports/SchemaReports.h"
#define KV_HAS_REPORTS_SCHEMA 1
#endif

namespace Arranque {

Linea Analizar(const QString& programPath, const QStringList& args)
{
    Linea l;
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args.at(i);
        if (a == QLatin1String("--demo")) {
            l.demo = true;
        } else if (a == QLatin1String("--tareas") && i + 1 < args.size()) {
            l.tareas = args.at(++i);
        } else if (a.startsWith(QLatin1String("--")) || a.startsWith(QLatin1String("-platform"))) {
            // Qt's own options were taken by QApplication; ignore the rest of the program's.
        } else if (l.terminal.isEmpty() && !a.trimmed().isEmpty()) {
            l.terminal = a.trimmed();
        }
    }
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
    const QLocale now;
    return now.decimalPoint() == QLatin1String(".") && now.groupSeparator() == QLatin1String(",");
}

void RegistrarEsquemas(kv::schema::Catalogue& cat)
{
    kv::schema::registerCore(cat);
    kv::schema::registerFrame(cat); // merged: harmless when core already added it
#ifdef KV_HAS_ENGINE_SCHEMA
    kv::schema::registerEngine(cat);
#endif
#ifdef KV_HAS_SHIFTS_SCHEMA
    kv::schema::registerShifts(cat);
#endif
#ifdef KV_HAS_DEVICES_SCHEMA
    kv::schema::registerDevices(cat);
#endif
#ifdef KV_HAS_PERSONNEL_SCHEMA
    kv::schema::registerPersonnel(cat);
#endif
#ifdef KV_HAS_ATTENDANCE_SCHEMA
    kv::schema::registerAttendance(cat);
#endif
#ifdef KV_HAS_PAYROLL_SCHEMA
    kv::schema::registerPayroll(cat);
#endif
#ifdef KV_HAS_PRODUCTION_SCHEMA
    kv::schema::registerProduction(cat);
#endif
#ifdef KV_HAS_MAINTENANCE_SCHEMA
    kv::schema::registerMaintenance(cat);
#endif
#ifdef KV_HAS_REPORTS_SCHEMA
    kv::schema::registerReports(cat);
#endif
}

void RegistrarEsquemas()
{
    static bool done = false;
    if (done) return;
    done = true;
    RegistrarEsquemas(kv::schema::catalogue());
}

} // namespace Arranque
