/*
 * Exports the employee table as comma-separated text in a fixed layout of 87 columns, one line per
 * employee under a quoted header. A static table says where each column comes from: an employee
 * column, a constant, or the movement history. The export first resolves those sources against the
 * columns the table really has, then walks employees and movements together, both sorted by
 * employee number. Lines gather in memory as Windows-1252 bytes and are written in one go at the
 * end.
 */
#include "maintenance/Empleados2003.h"

#include "controls/nConnection.h"
#include "core/MsgBox.h"
#include "core/RutinasAsistencia.h"
#include "core/SqlEjecuta.h"
#include "core/Windows1252.h"
#include "maintenance/ImportaTexto.h"

#include <QFile>
#include <QHash>

namespace kv::maintenance {

using schema::ColType;

namespace {

const QString kModulo2003 = QStringLiteral("UT_IMPORTAR");

// Where a column of the layout comes from: a column of the employee file (by the layout's name,
// else by the name this system gives the same data), nothing, "0", or the movement history.
enum class E03Fuente { Columna, Vacia, Cero, Movimientos };

// One column of the layout: the heading it is written under, its source, and a second column name
// to look for when the table lacks the first. The second name stays null when there is none.
struct E03Columna {
    const char* nombre;
    E03Fuente fuente;
    const char* otroNombre = nullptr;
};

// Short names that keep the layout table below readable; they have no other use.
constexpr E03Fuente C = E03Fuente::Columna, V = E03Fuente::Vacia, Z = E03Fuente::Cero, M = E03Fuente::Movimientos;

// The order of the entries is the order of the fields in every line, and of the header. Names are
// in upper case because they are looked up among upper-cased column names. An entry marked M also
// needs its branch in the movements case of the export, which tells those columns apart by name.
const E03Columna kE03Layout[] = {
    {"NTRAB", C}, {"NDIG", C}, {"NNOM", C}, {"NAFIL", C}, {"NUMF", C}, {"NRFC", C}, {"NCURP", C}, {"NNOMI", C}, {"NCCTO", C},
    {"NDEP", C}, {"NCL", C}, {"NSM", C}, {"NGRAT", C}, {"NPVAC", C}, {"NFECS", C}, {"NSDO", C}, {"NSALI", C}, {"NPROPS", C},
    {"NFECVC", V}, {"NISPT", C}, {"NIMSS", C}, {"NCAT", C}, {"NPUESTO", C, "NPUESTO_NO"}, {"NFECSA", M}, {"NSDOA", M},
    {"NSALIA", M}, {"NVACPE", C}, {"NINCPE", C}, {"NIEST", M}, {"NISPTD", C}, {"NIMSSD", C}, {"NTURNO", Z}, {"NSDOP1", C},
    {"NSDOA1", C}, {"NSDOP2", C}, {"NSDOA2", C}, {"NSALIV", C}, {"NSALIF", C}, {"NSALIC", C}, {"NFPNUM", C},
    // The bank data is one packed text the employee file of this system does not keep.
    {"NFPTC", V}, {"NFPSUC", V}, {"NFPCTA", V}, {"NFPPLA", V}, {"NFECA", C}, {"NFECB", M}, {"EMPFECA", C, "NEMPFECA"},
    {"EMPFECB", C, "NEMPFECB"}, {"NFECA1", M}, {"NFECA2", M}, {"NFECA3", M}, {"NFECA4", M}, {"NFECA5", M}, {"NFECA6", M},
    {"NFECA7", M}, {"NFECA8", M}, {"NFECB1", M}, {"NFECB2", M}, {"NFECB3", M}, {"NFECB4", M}, {"NFECB5", M}, {"NFECB6", M},
    {"NFECB7", M}, {"NFECB8", V}, {"NANTIG", C}, {"NSSDO", C}, {"NSSDOA", Z}, {"NCAT2", C}, {"NDISP1", C}, {"NDISP2", C},
    {"NFECANT", C}, {"VIGENTE", C, "NVIGENTE"}, {"PGARANTIA", C}, {"PUESTOE", C, "NPUESTO_E"}, {"PUESTO", V},
    {"FNACIMIENTO", C, "NFNACIMIENTO"}, {"BANCO", Z}, {"BANCO_ESTADO", Z}, {"NFECV", C}, {"CONTRATISTA", C, "NCONTRATISTA"},
    {"TARJETA2", C}, {"PRORRATEAR_COSTOS", C}, {"PREVISION_SOCIAL", Z}, {"PREVISION_SOCIALA", Z}, {"IMPUESTO_ESTATAL_FI", V},
    {"IMPUESTO_ESTATAL_FF", V}, {"IMSS_PENSIONADO", V},
};
// The export loop counts to 87 by itself, so an entry added or removed must stop the build here
// until both numbers agree.
static_assert(sizeof(kE03Layout) / sizeof(kE03Layout[0]) == 87);

// One value of a line: nothing for Null, else the value by its type (texts quoted when they hold
// a comma).
QString e03Tipodato(const QVariant& v, ColType tipo)
{
    if (!v.isValid() || v.isNull()) return QString();
    const QString t = textoDeValor(v, tipo);
    return tipo == ColType::Text || tipo == ColType::Memo ? campoCsv(t) : t;
}

// A missing date, or one not later than fechaCero(), is written as an empty field.
QString e03Fecha(const QDateTime& d)
{
    return d.isValid() && d.date() > fechaCero() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

// What the movement history gives an employee.
struct E03Movimientos {
    QList<QDateTime> bajas, altas; // newest first, at most 8 each
    int motivo = 0;
    // Date, salary and SDI of the salary before the current one; without an earlier change they
    // stay invalid and 0, giving an empty date and zero amounts.
    QDateTime fechaSueldo;
    double sueldo = 0, sdi = 0;
};

} // namespace

// Built on the first call and kept, so the reference stays valid for callers.
const QStringList& columnas2003()
{
    static const QStringList nombres = [] {
        QStringList n;
        for (const E03Columna& c : kE03Layout) n << QString::fromLatin1(c.nombre);
        return n;
    }();
    return nombres;
}

ResultadoEmpleados2003 Exp_Empleados2003(nConnection& c, const QString& archivo,
                                         const std::function<void(long hechos, long total)>& avance,
                                         const std::atomic<bool>* cancelar)
{
    ResultadoEmpleados2003 r;
    const QString termino = QStringLiteral("TERMINÓ.");
    const long total = sql::escalar(c, QStringLiteral("SELECT COUNT(*) FROM [Catalogo Empleados]"), {},
                                    sql::Donde(kModulo2003, QStringLiteral("Exp_Empleados2003")), 0)
                           .toLongLong();
    if (total == 0) {
        kv::MsgBox(QStringLiteral("Sin registros a exportar."), kv::vbInformation);
        kv::MsgBox(termino, kv::vbInformation);
        return r;
    }
    int archivoNo = 0;
    if (!RutinasAsistencia::FOpen(archivo, archivoNo, 4, kModulo2003)) {
        kv::MsgBox(termino, kv::vbInformation);
        return r;
    }
    QFile* f = RutinasAsistencia::FFile(archivoNo);

    // Each layout column's source column in this table, with its type.
    QHash<QString, ColType> tipos;
    for (const ColumnaTexto& col : columnasDeTabla(c, QStringLiteral("CATALOGO EMPLEADOS"))) tipos.insert(col.nombre.toUpper(), col.tipo);
    struct Fuente {
        QString columna;
        ColType tipo = ColType::Text;
    };
    // Parallel to the layout by position: an entry is added for each column, even one with no
    // source, because the export reads both with the same index.
    QList<Fuente> fuentes;
    for (const E03Columna& col : kE03Layout) {
        Fuente fu;
        if (col.fuente == E03Fuente::Columna) {
            // The layout's own name wins over the second one: VIGENTE is tried first, then
            // NVIGENTE. When neither exists the source name stays empty and the field is written
            // empty.
            for (const char* n : {col.nombre, col.otroNombre}) {
                if (n && tipos.contains(QString::fromLatin1(n))) {
                    fu.columna = QString::fromLatin1(n);
                    fu.tipo = tipos.value(fu.columna);
                    break;
                }
            }
        }
        fuentes << fu;
    }
    // The current salary's date: NFECS when the file keeps it, else the newest salary change.
    const bool conFecs = tipos.contains(QStringLiteral("NFECS"));

    // The header names are always quoted, unlike the texts of the rows, which campoCsv quotes only
    // when needed.
    QStringList encabezado;
    for (const QString& n : columnas2003()) encabezado << QLatin1Char('"') + n + QLatin1Char('"');
    QByteArray buf = aWindows1252(encabezado.join(QLatin1Char(','))) + "\r\n";

    // The order by NTRAB is essential, not cosmetic: the movements cursor only goes forward, so an
    // employee out of order would lose his movements.
    nRecordset rs = sql::abrir(c, QStringLiteral("SELECT * FROM [Catalogo Empleados] ORDER BY NTRAB"), {},
                               sql::Donde(kModulo2003, QStringLiteral("Exp_Empleados2003")));
    // The movements of every employee in one read, in the employees' order: each employee takes
    // his run of rows as the two cursors go forward together.
    nRecordset m = sql::abrir(c,
                              QStringLiteral("SELECT MTRAB, MFECHA, MTIPO, MMOTIVO, MSUELDO, MSDI FROM [Catalogo Empleados Movimientos] "
                                             "ORDER BY MTRAB, MFECHA DESC"),
                              {}, sql::Donde(kModulo2003, QStringLiteral("Exp_Empleados2003")));
    QStringList campos;
    for (; rs.ok() && !rs.eof(); rs.moveNext()) {
        // Checked between employees, so no line is left half built; the lines gathered until then
        // are still written below.
        if (cancelar && cancelar->load()) break;
        E03Movimientos mv;
        QDateTime fecs = conFecs ? nConnection::toDateTime(rs.value(QStringLiteral("NFECS"))) : QDateTime();
        // Movements of numbers not in the employee table are skipped first. With employees 5 and 9
        // and movements for 5, 5, 7 and 9, employee 5 takes two rows, and 9 passes over the 7
        // before taking its own.
        const qint64 ntrab = rs.toLong(QStringLiteral("NTRAB"));
        while (m.ok() && !m.eof() && m.toLong(QStringLiteral("MTRAB")) < ntrab) m.moveNext();
        bool conSueldo = false;
        // Runs through all the employee's rows even when the lists are full, which leaves the
        // cursor at the next employee. Rows come newest first, so the first eight of a type are
        // the latest eight.
        for (; m.ok() && !m.eof() && m.toLong(QStringLiteral("MTRAB")) == ntrab; m.moveNext()) {
            const QString tipo = m.text(QStringLiteral("MTIPO")).trimmed().toUpper();
            const QDateTime fecha = m.toDateTime(QStringLiteral("MFECHA"));
            if (tipo == QLatin1String("B") && mv.bajas.size() < 8) {
                mv.bajas << fecha;
                mv.motivo = int(m.toLong(QStringLiteral("MMOTIVO")));
            } else if (tipo == QLatin1String("A") && mv.altas.size() < 8) {
                mv.altas << fecha;
            } else if (tipo == QLatin1String("M") && !conSueldo) {
                // Looks for the newest change older than the current salary. Without NFECS,
                // changes in June, March and January make June the current one and March the
                // previous; January is ignored. With NFECS in March, June and March are not
                // earlier, so January is taken.
                if (!conFecs && !fecs.isValid()) {
                    fecs = fecha; // the change that set the current salary
                } else if (fecs.isValid() && fecha < fecs) {
                    mv.fechaSueldo = fecha;
                    mv.sueldo = m.toDouble(QStringLiteral("MSUELDO"));
                    mv.sdi = m.toDouble(QStringLiteral("MSDI"));
                    conSueldo = true;
                }
            }
        }
        campos.clear();
        for (int k = 0; k < 87; ++k) {
            const E03Columna& col = kE03Layout[k];
            const Fuente& fu = fuentes.at(k);
            const QString nombre = QString::fromLatin1(col.nombre);
            switch (col.fuente) {
            case E03Fuente::Vacia:
                campos << QString();
                break;
            case E03Fuente::Cero:
                campos << QStringLiteral("0");
                break;
            // A column the table lacks leaves its field empty rather than dropping it, so the
            // later fields keep their places.
            case E03Fuente::Columna: {
                if (fu.columna.isEmpty()) {
                    campos << QString();
                    break;
                }
                const QVariant v = rs.value(fu.columna);
                // The second category only when one is set.
                if (nombre == QLatin1String("NCAT2") && !(v.toDouble() > 0)) {
                    campos << QString();
                    break;
                }
                campos << e03Tipodato(v, fu.tipo);
                break;
            }
            case E03Fuente::Movimientos:
                if (nombre == QLatin1String("NFECSA")) {
                    campos << e03Fecha(mv.fechaSueldo);
                } else if (nombre == QLatin1String("NSDOA")) {
                    campos << textoDeValor(mv.sueldo, ColType::Double);
                } else if (nombre == QLatin1String("NSALIA")) {
                    campos << textoDeValor(mv.sdi, ColType::Double);
                } else if (nombre == QLatin1String("NIEST")) {
                    campos << QString::number(mv.motivo);
                } else if (nombre == QLatin1String("NFECB")) {
                    // value() gives an invalid date past the end of the list, and e03Fecha turns
                    // that into an empty field, so employees with few movements need no check.
                    campos << e03Fecha(mv.bajas.value(0));
                } else if (nombre.startsWith(QLatin1String("NFECA"))) {
                    // These columns count from 1 and the list from 0: NFECA3 takes index 2, the
                    // third newest. The terminations need no such shift, because NFECB already
                    // holds index 0 and NFECB1 takes index 1.
                    campos << e03Fecha(mv.altas.value(nombre.mid(5).toInt() - 1));
                } else { // NFECB1 to NFECB7: the second to eighth newest terminations
                    campos << e03Fecha(mv.bajas.value(nombre.mid(5).toInt()));
                }
                break;
            }
        }
        buf += aWindows1252(campos.join(QLatin1Char(',')));
        buf += "\r\n";
        ++r.empleados;
        if (avance) avance(r.empleados, total);
    }
    // A short write, as on a full disk, shows in the byte count; the flush brings out errors still
    // held in the buffer, so it must come before the close.
    const bool escrito = f->write(buf) == buf.size() && f->flush();
    RutinasAsistencia::FClose(archivoNo);
    // The cursor is asked again because the loop also ends when reading fails, which would
    // otherwise pass for the end of the table.
    r.ok = escrito && rs.ok();
    kv::MsgBox(termino, kv::vbInformation);
    return r;
}

} // namespace kv::maintenance
