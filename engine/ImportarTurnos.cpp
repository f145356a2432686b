/*
 * Turns an Excel workbook into rest-day movements for employees. Validar walks the sheets and
 * turns each data row into a Fila, using small text helpers for employee number, date, weekday
 * mask and shift key, while it gathers complaints in a list. Importar calls it first and goes on
 * to the database only with an empty list, writing inside one transaction. The schedule list
 * passed to both is plain text when stored: parseLista and textoLista are the two directions of
 * that format, so a change to one needs the same change in the other.
 */
#include "engine/ImportarTurnos.h"

#include "core/CeldaImport.h"
#include "core/Db.h"
#include "core/DiasSemana.h"
#include "core/MsgBox.h"
#include "core/RutinasAsistencia.h"
#include "core/XlsxReader.h"
#include "engine/DescansosSql.h"

#include <QSet>
#include <cmath>

namespace ImportarTurnos {

namespace {

const QString kModulo = QStringLiteral("UT_IMPORTARTURNOS");
// Rows beyond this one are not read. The progress total and the reading loop both cut at the same
// figure, so the bar and the work agree.
constexpr int kMaxRenglones = 32000;
// This many blank cells in a row in column A end a sheet; four blanks followed by data are just
// skipped.
constexpr int kMaxVacios = 5;

// Upper case without accents, so "Miércoles" and "MIERCOLES" compare equal.
QString plano(const QString& s)
{
    // Form D splits an accented letter into its base letter and a combining mark, so dropping the
    // marks leaves the base: "sáb" becomes "SAB".
    QString out;
    for (QChar c : s.normalized(QString::NormalizationForm_D))
        if (c.category() != QChar::Mark_NonSpacing) out += c;
    return out.toUpper();
}

// A number written as text, as every import reads one; 0 for a text that is no number.
long numero(const QString& s)
{
    double v = 0;
    // The range is tested before the cast because converting a double that does not fit in long is
    // undefined, and long has 32 bits on Windows. The cast itself drops decimals, so 12.7 gives
    // 12.
    if (!kv::CeldaImport::numeroDeTexto(s, v) || std::fabs(v) >= 2147483648.0) return 0;
    return long(v);
}

} // namespace

QList<Horario> parseLista(const QString& texto)
{
    QList<Horario> out;
    // Splitting an empty text still yields one empty piece, which would come out as a blank
    // schedule; hence the early return.
    if (texto.trimmed().isEmpty()) return out;
    for (const QString& par : texto.split(QLatin1Char('|'))) {
        const QStringList p = par.split(QLatin1Char(','));
        // value() gives an empty text for a missing piece, so a pair without a comma keeps its
        // description and gets key 0.
        out.append({p.value(0), numero(p.value(1))});
    }
    return out;
}

QString textoLista(const QList<Horario>& lista)
{
    QStringList pares;
    // A schedule with neither description nor key is written as a bare comma, while one with a
    // description keeps its zero: "NOCHE" with 3 gives "NOCHE,3", and with 0 gives "NOCHE,0".
    for (const Horario& h : lista) pares << h.descripcion + QLatin1Char(',') + (h.clave || !h.descripcion.isEmpty() ? QString::number(h.clave) : QString());
    return pares.join(QLatin1Char('|'));
}

QList<Horario> cargarHorarios()
{
    return parseLista(RutinasAsistencia::RegisterGetMEMO(QStringLiteral("IMPTLIST")));
}

bool guardarHorarios(const QList<Horario>& lista)
{
    return RutinasAsistencia::RegisterPutMEMO(QStringLiteral("IMPTLIST"), textoLista(lista));
}

long buscarHorario(const QList<Horario>& lista, const QString& descripcion)
{
    // Outer spaces are ignored on both sides, but accents count here, unlike in weekday names.
    // With repeated descriptions the first in the list wins.
    const QString d = descripcion.trimmed().toUpper();
    for (const Horario& h : lista)
        if (h.descripcion.trimmed().toUpper() == d) return h.clave;
    return 0;
}

int getNumeroDia(const QString& texto)
{
    return kv::numeroDia(plano(texto.trimmed()));
}

QString mascaraDias(const QString& texto)
{
    // One letter per weekday, Monday first: "Lunes,Dom" gives "SNNNNNS". A repeated day sets the
    // same letter twice, and one unknown name discards the whole mask, which Validar reports as a
    // bad rest day.
    QString m = QStringLiteral("NNNNNNN");
    const QStringList piezas = texto.split(QLatin1Char(','));
    for (const QString& p : piezas) {
        const int d = getNumeroDia(p);
        if (d == 0) return QString();
        m[d - 1] = QLatin1Char('S');
    }
    return m;
}

QDate fechaTexto(const QString& texto)
{
    const QString t = texto.trimmed();
    // Taking ten characters drops a time written after the date, as in "05/03/2024 00:00". The
    // second form, for days and months without a leading zero such as 5/3/2024, is tried on the
    // whole text.
    QDate d = QDate::fromString(t.left(10), QStringLiteral("dd/MM/yyyy"));
    if (!d.isValid()) d = QDate::fromString(t, QStringLiteral("d/M/yyyy"));
    return kv::CeldaImport::esDiaDeLibro(d) ? d : QDate();
}

// Errors do not stop the reading, apart from a missing file or an unreadable book or sheet, so the
// user gets the complaints together. Rows with errors are also appended to filas, so the list may
// be used only when the result is true.
bool Validar(const QString& archivo, const QList<Horario>& lista, QList<Fila>* filas, QStringList* errores,
             const Avance& avance)
{
    errores->clear();
    filas->clear();
    if (archivo.trimmed().isEmpty()) {
        *errores << QStringLiteral("No ha seleccionado el archivo a importar");
        return false;
    }
    XlsxReader x;
    if (!x.open(archivo)) {
        *errores << x.error();
        return false;
    }
    // Each employee number is looked up in the table once and its answer kept in one of two sets,
    // since a workbook often repeats employees. Numbers of 0 or less count as unknown without a
    // query.
    QSet<long> conocidos, desconocidos;
    auto existe = [&](long emp) {
        if (conocidos.contains(emp)) return true;
        if (desconocidos.contains(emp)) return false;
        const bool hay = emp > 0
            && kv::cnn().scalar(QStringLiteral("SELECT COUNT(*) FROM [CATALOGO EMPLEADOS] WHERE NTRAB = ?"), {qlonglong(emp)}).toLongLong() > 0;
        (hay ? conocidos : desconocidos).insert(emp);
        return hay;
    };
    const QStringList nombres = x.sheetNames();
    auto seImporta = [&nombres](int h) { return nombres.value(h - 1).toUpper().contains(QStringLiteral("HORARIO")); };
    // The bar's total is the rows of every imported sheet, known only after a first look at each.
    long leidos = 0;
    // A sheet that cannot be selected is just left out of the total here; the main loop is where
    // it refuses the workbook.
    if (avance.inicio) {
        long total = 0;
        for (int h = 1; h <= x.sheetCount(); ++h)
            if (seImporta(h) && x.selectSheet(h)) total += qMin(x.lastRow(), kMaxRenglones);
        avance.inicio(total);
    }
    int hojas = 0;
    for (int h = 1; h <= x.sheetCount(); ++h) {
        if (!seImporta(h)) continue;
        // A sheet that cannot be read refuses the book, never read as empty nor as the one before.
        if (!x.selectSheet(h)) {
            *errores << x.error();
            return false;
        }
        ++hojas;
        const QString celda = QStringLiteral("Hoja ") + x.sheetName() + QStringLiteral(", celda: ");
        if (!x.text(1, 1).trimmed().isEmpty() && x.text(1, 5).trimmed().isEmpty())
            *errores << QStringLiteral("La importación no puede continuar, la columna E del primer renglón está vacía, favor de "
                                       "verificar.\n")
                    + celda + QStringLiteral("1");
        // Rows above the "EMPLEADO" heading are skipped, but blank ones among them still count
        // towards the limit of blanks.
        bool encabezado = false;
        int vacios = 0;
        const int ultimo = qMin(x.lastRow(), kMaxRenglones);
        // A cell whose formula has no value known is something below a word, never an empty row.
        kv::FinDeDatos fin([&](int f) { return x.problem(f, 1).isEmpty() ? x.value(f, 1) : QVariant(0); }, ultimo, kMaxVacios);
        bool conDatos = false;
        for (int r = 1; r <= ultimo; ++r) {
            if (avance.paso) avance.paso(leidos + r);
            const QString a = x.text(r, 1).trimmed();
            // The text of a cell with a problem may be empty too, so a row is blank only if the
            // cell also reports none.
            if (a.isEmpty() && x.problem(r, 1).isEmpty()) {
                if (++vacios >= kMaxVacios) break;
                continue;
            }
            vacios = 0;
            if (!encabezado) {
                encabezado = a.toUpper() == QStringLiteral("EMPLEADO");
                continue;
            }
            // A word under the rows (a "Total" line, a signature) ends the sheet's data; above
            // them or among them it is an employee that does not exist.
            const bool palabra = x.problem(r, 1).isEmpty() && kv::CeldaImport::esPalabra(x.value(r, 1));
            if (palabra && fin.palabraFinal(r, conDatos)) break;
            // Set by the first row whose column A is not a word, including a cell with a problem.
            // palabraFinal receives it to judge whether a later word closes the data.
            conDatos = conDatos || !palabra;
            const QString c = x.text(r, 3), d = x.text(r, 4), e = x.text(r, 5).trimmed();
            const QString donde = QStringLiteral("\n") + celda + QString::number(r);
            // A formula whose value is not known is named, never read as an empty cell.
            bool conocida = true;
            // The four columns are gone through before the row is dropped, so two unknown formulas
            // in one row give two messages.
            for (int col : {1, 3, 4, 5})
                if (const QString p = x.problem(r, col); !p.isEmpty()) {
                    *errores << QStringLiteral("La importación no puede continuar: ") + p;
                    conocida = false;
                }
            if (!conocida) continue;
            Fila f;
            f.hoja = x.sheetName();
            f.renglon = r;
            f.empleado = numero(a);
            // A date written as text keeps its own forms; any other cell is a day, or is refused
            // by name (a logical value, an error, a number that is no day, a day before 1900).
            const QVariant vc = x.value(r, 3);
            QString rechazo;
            if (kv::CeldaImport::esTexto(vc)) {
                f.fecha = fechaTexto(c);
            } else {
                const kv::CeldaImport dia = kv::CeldaImport::leer(vc, kv::CeldaImport::EsperaDia, {x.sheetName(), r, 3});
                f.fecha = dia.dia;
                rechazo = dia.rechazo;
            }
            // A word is an employee that does not exist; "2 3" is refused by name, never 23, and
            // 12.7 never 12.
            if (const QVariant ve = x.value(r, 1); !kv::CeldaImport::esPalabra(ve))
                if (const kv::CeldaImport emp = kv::CeldaImport::leer(ve, kv::CeldaImport::EsperaEmpleado, {x.sheetName(), r, 1}); emp.rechazada())
                    rechazo = emp.rechazo;
            f.mascara = mascaraDias(d);
            f.turno = buscarHorario(lista, e);
            if (f.turno <= 0)
                *errores << QStringLiteral("La importación no puede continuar, el horario ") + e
                        + QStringLiteral(" no está registrado, favor de verificar.") + donde;
            // A word in column A became 0 in numero, so existe answers false and it is reported
            // here by its own text. A cell already refused by name does not get this second
            // message.
            if (!existe(f.empleado) && rechazo.isEmpty())
                *errores << QStringLiteral("La importación no puede continuar, el empleado ") + a
                        + QStringLiteral(" no existe, favor de verificar.") + donde;
            if (!rechazo.isEmpty())
                *errores << QStringLiteral("La importación no puede continuar: ") + rechazo;
            else if (!f.fecha.isValid())
                *errores << QStringLiteral("La importación no puede continuar, la fecha ") + c
                        + QStringLiteral(" no es válida (día/mes/año), favor de verificar.") + donde;
            if (f.mascara.isEmpty())
                *errores << QStringLiteral("La importación no puede continuar, el día de descanso ") + d
                        + QStringLiteral(" no es válido, favor de verificar.") + donde;
            filas->append(f);
        }
        // Advances by the count used for the total, even if the sheet ended early. With sheets of
        // 100 and 50 rows the second one reports 101 to 150.
        leidos += ultimo;
        if (avance.paso) avance.paso(leidos); // a sheet ended by empty rows counts as read
    }
    if (hojas == 0)
        *errores << QStringLiteral("El archivo no tiene ninguna hoja cuyo nombre contenga \"HORARIO\".");
    else if (filas->isEmpty() && errores->isEmpty())
        *errores << QStringLiteral("El archivo no tiene renglones que importar.");
    return errores->isEmpty();
}

// The bar runs twice: Validar starts it with the rows to read, then it starts again with the rows
// to write. The file is read in full before the transaction opens, so no transaction is held
// during the checks.
bool Importar(const QString& archivo, const QList<Horario>& lista, int usuario, const Avance& avance)
{
    QList<Fila> filas;
    QStringList errores;
    if (!Validar(archivo, lista, &filas, &errores, avance)) {
        const bool sinArchivo = archivo.trimmed().isEmpty();
        kv::MsgBox(kv::CeldaImport::primeras(errores, 5, QStringLiteral("\n\n")), sinArchivo ? kv::vbInformation : kv::vbExclamation);
        return false;
    }
    // Taken once before the loop, so the movements of one import share the same user and time.
    const kv::descansos::Firma firma{usuario, QDateTime::currentDateTime()};
    if (avance.inicio) avance.inicio(long(filas.size()));
    long escritos = 0;
    const bool ok = kv::inTransaction(kv::cnn(), [&] {
        // An employee with several rows gets a movement for each but needs the catalogue flags set
        // just once: three rows for employee 15 make three movements and one UPDATE.
        QSet<long> marcados;
        for (const Fila& f : filas) {
            kv::descansos::MovDescanso m;
            m.fini = f.fecha;
            m.dia = f.mascara;
            m.turnos = QString::number(f.turno);
            if (!kv::descansos::grabarMov(kv::cnn(), f.empleado, m, firma, kModulo, QStringLiteral("IMPORTAR"))) return false;
            if (!marcados.contains(f.empleado)) {
                marcados.insert(f.empleado);
                // A negative result means failure. Returning false from the lambda gives up the
                // whole import, including the movements already saved.
                if (kv::descansos::ejecutar(kv::cnn(),
                                            QStringLiteral("UPDATE [CATALOGO EMPLEADOS] SET NTURNOEMPLEADO = 1, NDESCVARIABLE = 1 WHERE NTRAB = ?"),
                                            {qlonglong(f.empleado)}, kModulo, QStringLiteral("IMPORTAR"))
                    < 0)
                    return false;
            }
            if (avance.paso) avance.paso(++escritos);
        }
        return true;
    });
    if (!ok) return false;
    kv::MsgBox(QStringLiteral("Importación finalizada"), kv::vbInformation);
    return true;
}

} // namespace ImportarTurnos
