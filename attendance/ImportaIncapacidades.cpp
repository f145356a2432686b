#include "attendance/ImportaIncapacidades.h"

#include "attendance/Incapacidades.h"
#include "core/CeldaImport.h"
#include "core/Db.h"
#include "core/MsgBox.h"
#include "core/Sql.h"
#include "core/SqlEjecuta.h"
#include "core/XlsxReader.h"
#include "core/tSqlMake.h"
#include "core/tUsuarios.h"

#include <QDateTime>

namespace ImportaIncapacidades {

namespace {

const QString kModImporta = QStringLiteral("PRO_CAPINCA");
const QString kRutImporta = QStringLiteral("nButton7_Click");
constexpr int kUltimaFila = 100000;

struct FilaHoja {
    long empleado = 0;
    QDate captura, inicio, fin;
    int tipo = 0, control = 0;
    double dias = 0;
    QString serie, comentario, docto;
};

// Update by key, else insert; the day marks with the pay mark on the start date. One transaction.
bool guardaFila(const FilaHoja& r, long nomina)
{
    return kv::inTransaction(kv::cnn(), [&] {
        const auto llena = [&](tSqlMake& m, bool alta) {
            m.AddKey(QStringLiteral("REG_EMPCVE"), qlonglong(r.empleado), true, tSqlMake::Long);
            m.AddKey(QStringLiteral("REG_FECHA"), r.captura, true, tSqlMake::Date);
            m.AddKey(QStringLiteral("REG_FECHAAPLI"), r.inicio, true, tSqlMake::Date);
            m.Add(QStringLiteral("REG_TIPOMOVTO"), 1, true, tSqlMake::Integer);
            m.Add(QStringLiteral("REG_DIAS"), r.dias, true, tSqlMake::Double);
            m.Add(QStringLiteral("REG_RECAIDA"), false, true, tSqlMake::Boolean);
            m.Add(QStringLiteral("REG_SERIE"), r.serie, true, tSqlMake::String);
            m.Add(QStringLiteral("REG_TIPOINC"), r.tipo, true, tSqlMake::Integer);
            m.Add(QStringLiteral("REG_SECUELA"), 0, true, tSqlMake::Integer);
            m.Add(QStringLiteral("REG_CONTROL"), r.control, true, tSqlMake::Integer);
            m.Add(QStringLiteral("REG_USUARIO"), qlonglong(Usuario().USER_ID), true, tSqlMake::Integer);
            m.Add(QStringLiteral("REG_FECHAFIN"), r.fin, true, tSqlMake::Date);
            m.Add(QStringLiteral("REG_NOMI"), qlonglong(nomina), true, tSqlMake::Long);
            m.Add(QStringLiteral("REG_COMENTARIO"), r.comentario, true, tSqlMake::String);
            m.Add(QStringLiteral("REG_DOCTO"), r.docto, true, tSqlMake::String);
            m.Add(QStringLiteral("REG_MODIFICADO"), alta ? QDateTime(Sql::zeroDate(), QTime(0, 0)) : QDateTime::currentDateTime(), true,
                  tSqlMake::DateTime);
        };
        tSqlMake u(&kv::cnn());
        u.Inicializa(QStringLiteral("REGISTRO VACACIONES"), tSqlMake::Update);
        llena(u, false);
        long n = u.Run();
        if (n < 0) return false;
        if (n == 0) {
            tSqlMake a(&kv::cnn());
            a.Inicializa(QStringLiteral("REGISTRO VACACIONES"), tSqlMake::Insert);
            llena(a, true);
            if (a.Run() <= 0) return false;
        }
        return Incapacidades::ActualizaMovimientos(r.inicio, r.fin, QDate(), QDate(), false, r.inicio, r.empleado);
    });
}

} // namespace

Resultado importar(const QString& archivo, const kv::FiltroEmpleados::Derechos& derechos)
{
    Resultado res;
    XlsxReader x;
    if (!x.open(archivo)) {
        kv::MsgBox(x.error(), kv::vbExclamation);
        return res;
    }
    res.abierto = true;
    // The whole sheet is read before anything is stored: a cell that cannot be read refuses the
    // book, so no row above it is stored and a corrected book imports each row once.
    QList<FilaHoja> filas;
    QList<int> numeros;
    kv::FinDeDatos fin([&](int f) { return x.value(f, 1); }, kUltimaFila);
    bool conDatos = false;
    for (int fila = 2; fila <= kUltimaFila; ++fila) {
        // A word under the rows (a "Total" line, a note) ends the data as an empty employee does.
        if (x.problem(fila, 1).isEmpty() && kv::CeldaImport::esPalabra(x.value(fila, 1)) && fin.palabraFinal(fila, conDatos)) break;
        // A cell whose formula has no value known is named, never read as 0.
        QString problema;
        for (int col = 1; col <= 10 && problema.isEmpty(); ++col) problema = x.problem(fila, col);
        if (!problema.isEmpty()) {
            res.rechazos << problema;
            continue;
        }
        // A cell of the wrong kind (a logical value, an error, a word where a number or a day
        // goes, a number that is no day, an employee that is no whole number) is named.
        QString rechazo;
        const auto celda = [&](int col, kv::CeldaImport::Espera espera) {
            const kv::CeldaImport c = kv::CeldaImport::leer(x.value(fila, col), espera, {x.sheetName(), fila, col, x.date1904()});
            if (c.rechazada() && rechazo.isEmpty()) rechazo = c.rechazo;
            return c;
        };
        FilaHoja r;
        const kv::CeldaImport empleado = celda(1, kv::CeldaImport::EsperaEmpleado);
        if (empleado.vacia() || (!empleado.rechazada() && empleado.numero == 0)) break;
        conDatos = conDatos || !empleado.rechazada();
        r.empleado = long(empleado.numero);
        r.captura = celda(2, kv::CeldaImport::EsperaDiaOSerie).dia;
        r.tipo = int(celda(3, kv::CeldaImport::EsperaNumero).numero);
        r.control = int(celda(4, kv::CeldaImport::EsperaNumero).numero);
        r.inicio = celda(5, kv::CeldaImport::EsperaDiaOSerie).dia;
        r.dias = celda(6, kv::CeldaImport::EsperaNumero).numero;
        r.fin = celda(7, kv::CeldaImport::EsperaDiaOSerie).dia;
        r.serie = celda(8, kv::CeldaImport::EsperaTexto).texto;
        r.comentario = celda(9, kv::CeldaImport::EsperaTexto).texto;
        r.docto = celda(10, kv::CeldaImport::EsperaTexto).texto;
        if (!rechazo.isEmpty()) {
            res.rechazos << rechazo;
            continue;
        }
        filas << r;
        numeros << fila;
    }
    if (!res.rechazos.isEmpty()) return res;

    // Each row on its own, as the import always stored them: a missing employee, an overlap or a
    // failed store is told and the next row goes on; a second run finds what the first stored.
    for (int i = 0; i < filas.size(); ++i) {
        const FilaHoja& r = filas[i];
        kv::FiltroEmpleados filtro(QString(), derechos);
        filtro.setEmpleado(r.empleado);
        nRecordset emp = kv::sql::abrir(QStringLiteral("SELECT NTRAB, NNOMI FROM [CATALOGO EMPLEADOS]") + filtro.where(), filtro.valores(),
                                        kv::sql::Donde(kModImporta, kRutImporta));
        if (!emp.ok()) return res;
        if (emp.eof()) {
            res.noImportados << QStringLiteral("Empleado: ") + QString::number(r.empleado) + QStringLiteral(" no se encontró.");
            continue;
        }
        const long nomina = long(emp.toLong(QStringLiteral("NNOMI")));
        emp = nRecordset(); // read: its statement ends before the absence is written
        const QString fallo = QStringLiteral("No fue posible importar la incapacidad del empleado ") + QString::number(r.empleado) +
                              QStringLiteral(" del día  ") + r.captura.toString(QStringLiteral("dd/MM/yyyy"));
        if (!r.captura.isValid() || !r.inicio.isValid() || !r.fin.isValid() || r.fin < r.inicio) {
            res.noImportados << fallo;
            continue;
        }
        const QVariant cubre = kv::sql::escalar(QStringLiteral("SELECT COUNT(*) FROM [REGISTRO VACACIONES] WHERE REG_TIPOMOVTO = 1 AND "
                                                               "REG_EMPCVE = ? AND REG_FECHAAPLI <= ? AND REG_FECHAFIN >= ?"),
                                                {qlonglong(r.empleado), r.inicio, r.inicio}, kv::sql::Donde(kModImporta, kRutImporta),
                                                QVariant(-1));
        if (cubre.toLongLong() < 0) return res;
        if (cubre.toLongLong() > 0) {
            res.duplicados << QStringLiteral("El empleado ") + QString::number(r.empleado) +
                                  QStringLiteral(" tiene una incapacidad duplicada el día ") +
                                  r.inicio.toString(QStringLiteral("dd/MM/yyyy"));
            continue;
        }
        if (!guardaFila(r, nomina)) {
            res.noImportados << fallo;
            continue;
        }
        ++res.importados;
        res.filasImportadas << numeros[i];
    }
    return res;
}

} // namespace ImportaIncapacidades
