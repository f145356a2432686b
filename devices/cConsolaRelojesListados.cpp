// The console's prints: the clock catalogue and the users of the connected clock.
#include "core/Globales.h"
#include "core/Insta.h"
#include "core/RutinasAsistencia.h"
#include "core/sPrinter.h"
#include "devices/Relojes.h"
#include "devices/cConsolaRelojes.h"

#include <QCoreApplication>

namespace kv::devices {

// Prints two console listings through an sPrinter: the clock catalogue, built from the console's
// grid rows, and the user list of the current clock. The user list takes two steps:
// GetEmpleados_Lista reads the users from the driver that Relojes::gRelojTipo selects and rebuilds
// nGrid2, then ImprimeListado prints that grid. Both steps depend on gRelojTipo, and neither opens
// a connection, so the matching driver must be ready beforehand.
void cConsolaRelojes::Reporte(sPrinter& p)
{
    p.IniciaReporte();
    p.Titulo(QStringLiteral("Catálogo de relojes checadores"));
    p.FechaEncabezado(RutinasAsistencia::Date2Str(QDate::currentDate(), 11));
    // The 93 spaces put "Usar para" right above "comedor": the titles before it take
    // 15+7+30+12+17+12 = 93 characters.
    p.AgregaEncabezado(QString(93, QLatin1Char(' ')) + QStringLiteral("Usar para   Borrar registros"));
    p.AgregaEncabezado(QStringLiteral("Tipo           Clave  Descripción                   Conexión    Ip               Multimedia  "
                                      "comedor     después de leer"));
    p.AgregaEncabezado(QString());
    // No row has printed yet, so the first one also gets a line break before it. Only neighbouring
    // rows are compared: kinds 1, 1, 5 break before the first and third rows.
    int tipoAnterior = -1;
    for (int row = 1; row <= Rows(); ++row) {
        // toInt gives 0 for empty or non-numeric text, so a row without a positive key is not
        // printed.
        if (TextMatrix(row, 2).toInt() <= 0) continue;
        const int tipo = TextMatrix(row, 8).toInt();
        if (tipo != tipoAnterior) p.SaltoLinea();
        tipoAnterior = tipo;
        p.Imprime(TextMatrix(row, 1), 15);
        p.ImprimeNumero(TextMatrix(row, 2).toInt(), 5, 0, false, false, 0, 2);
        p.Imprime(TextMatrix(row, 3), 30);
        p.Imprime(TextMatrix(row, 4), 12);
        p.Imprime(TextMatrix(row, 5), 15);
        p.Espacios(6);
        p.Imprime(TextMatrix(row, 6), 12);
        p.Imprime(TextMatrix(row, 9), 14);
        p.Imprime(TextMatrix(row, 10), 10);
        p.SaltoLinea();
    }
    if (Rows() > 0) {
        p.SaltoLinea();
        p.Imprime(QStringLiteral("Total: ") + QString::number(Rows()) + QStringLiteral(" relojes."), 0);
        p.SaltoLinea();
    }
    p.TerminaReporte();
}

// Fills parallel lists that are read from index 1. A kind without a case leaves n at 0, so the
// grid is emptied and the report has only its headings.
void cConsolaRelojes::GetEmpleados_Lista(sPrinter& p)
{
    QVector<QString> numeros, niveles, passwords, tarjetas;
    QVector<bool> conPassword;
    qint32 n = 0;
    const int tipo = Relojes::gRelojTipo;
    switch (tipo) {
    case 1: n = rsi->GetEmpleados(numeros); break;
    case 5:
        n = zk.GetEmpleados(numeros);
        // The count from this second call decides how many rows are built.
        n = zk.GetPrivilegios(niveles, conPassword);
        break;
    case 7: n = suprema.GetPrivilegios(numeros, niveles, passwords); break;
    case 8: n = sta2.GetPrivilegios(numeros, niveles, passwords, tarjetas); break;
    default: break;
    }
    auto nivel = [tipo](const QString& texto) -> QString {
        // Text that is not a number becomes 0, so it shows as the lowest level.
        const int v = texto.trimmed().toInt();
        if (tipo == 5) {
            static const char* const kZk[] = {"Usuario", "Grabador", "Administrador", "Super administrador"};
            if (v >= 0 && v <= 3) return QString::fromUtf8(kZk[v]);
            // Values from 4 to 205, and negative ones, give a blank level.
            return v > 205 ? QStringLiteral("Desconocido") : QString();
        }
        if (tipo == 7 || tipo == 8) {
            if (v == 0) return QStringLiteral("Normal");
            if (v == 1) return QStringLiteral("Administrador");
        }
        return QString();
    };
    nGrid2.clear();
    for (int j = 1; j <= n; ++j) {
        QCoreApplication::processEvents();
        // Five cells so that indexes 1 to 4 match the grid's columns; cell 0 stays empty.
        QStringList fila(5);
        fila[1] = numeros.value(j).trimmed();
        QString nombre = RutinasAsistencia::EmpleadoNombre(long(RutinasAsistencia::lVal(fila[1])));
        fila[2] = nombre.trimmed().isEmpty() ? QStringLiteral("** == No encontrado en el catálogo == **") : nombre;
        if (tipo == 5 || tipo == 7 || tipo == 8) fila[3] = nivel(niveles.value(j));
        if (tipo == 5) fila[4] = conPassword.value(j) ? QStringLiteral("Sí") : QStringLiteral("No");
        // Only whether a password exists is shown, not its text.
        if (tipo == 8) fila[4] = passwords.value(j).trimmed().isEmpty() ? QStringLiteral("No") : QStringLiteral("Sí");
        nGrid2 << fila;
    }
    Globales::AgregarComentario(QStringLiteral("  Proceso terminado."), Relojes::Rich1());
    ImprimeListado(p);
}

// Prints whatever nGrid2 holds; an empty grid gives headings without totals.
void cConsolaRelojes::ImprimeListado(sPrinter& p)
{
    const bool suprema_ = Relojes::gRelojTipo == 7;
    p.Empresa(Insta::CIANOM);
    p.IniciaReporte();
    p.AgregaEncabezado(QStringLiteral("No.Emp.    N o m b r e                                     Nivel          Password"));
    int conPassword = 0;
    for (const QStringList& fila : nGrid2) {
        p.ImprimeNumero(double(RutinasAsistencia::lVal(fila.value(1))), 7);
        p.Imprime(fila.value(2), 47, 12);
        p.Espacios(1);
        p.Imprime(fila.value(3), 20);
        p.Espacios(1);
        p.Imprime(fila.value(4), suprema_ ? 20 : 3);
        p.SaltoLinea();
        // Must match the exact "Sí" that GetEmpleados_Lista stores, or the total stays at zero.
        if (!suprema_ && fila.value(4) == QStringLiteral("Sí")) ++conPassword;
    }
    if (!nGrid2.isEmpty()) {
        p.SaltoLinea();
        p.Imprime(QStringLiteral("Total ") + QString::number(nGrid2.size()) + QStringLiteral(" empleados."), 50, 12);
        p.SaltoLinea();
        p.Imprime(QString());
        p.SaltoLinea();
        p.Imprime(QStringLiteral("Total de empleados que usan contraseña: ") + QString::number(conPassword), 50, 12);
    }
    p.TerminaReporte();
}

} // namespace kv::devices
