/*
 * Imports schedule changes or supervisor assignments for employees from an Excel workbook.
 * Importar runs the steps in order: leer turns each sheet into rows of text, Validar checks them
 * all, and escribir stores them inside one transaction and lists every change for the caller. The
 * first sheet decides for the whole book: with a supervisor column it assigns supervisors,
 * otherwise it changes schedules. Codes and mails are looked up in the horarios and supervisores
 * lists, which must be filled before the import; leeHorarios and leeSupervisores build such lists
 * from stored text.
 */
#include "personnel/ImportaHorarios.h"

#include "controls/nConnection.h"
#include "core/CeldaImport.h"
#include "core/Db.h"
#include "core/DiasSemana.h"
#include "core/FiltroEmpleados.h"
#include "core/MsgBox.h"
#include "core/RutinasAsistencia.h"
#include "core/SqlEjecuta.h"
#include "core/XlsxReader.h"
#include "core/tCacheUsuarios.h"
#include "core/tSqlMake.h"
#include "core/tUsuarios.h"

#include <QDateTime>
#include <cmath>

namespace kv::personnel {

namespace {

const QString kImpModulo = QStringLiteral("VA_EMPLEADOS_CAMBIOHORARIO_TORVEX");
constexpr int kImpMaxFilas = 32000;
// This many blank rows in succession end a sheet; fewer are skipped.
constexpr int kImpMaxVacias = 5;
constexpr int kImpColumnasEncabezado = 20;
constexpr int kImpFilasMuestra = 10;

QString impCelda(const XlsxReader& x, int fila, int col)
{
    // Column 0 stands for a heading the sheet does not have, and reads as empty text.
    return col > 0 ? x.text(fila, col).trimmed() : QString();
}

// A header cell with nothing under it down to row 10 ends the header search.
bool impColumnaVacia(const XlsxReader& x, int encabezado, int col)
{
    // The header row itself is included. For a header below row 10 the loop does not run and the
    // column counts as empty.
    for (int r = encabezado; r <= kImpFilasMuestra; ++r)
        if (!impCelda(x, r, col).isEmpty()) return false;
    return true;
}

// The employee cell's text as a number, rounded; 0 (no employee) for a text that is no number.
long numeroEmpleado(const QString& texto)
{
    double n = 0;
    // The bound is tested before the conversion, so a huge number becomes 0 instead of
    // overflowing.
    if (!kv::CeldaImport::numeroDeTexto(texto, n) || std::fabs(n) >= 2147483647.0) return 0;
    return long(std::nearbyint(n));
}

// A refused row as the closing message names it.
QString impAviso(const QString& texto, int fila) { return texto + QStringLiteral("\nFila: ") + QString::number(fila); }

} // namespace

QList<HorarioImportado> ImportaHorarios::leeHorarios(const QString& memo)
{
    QList<HorarioImportado> lista;
    if (memo.trimmed().isEmpty()) return lista;
    // Entries are separated by bars and their fields by commas: code, shift number and, if
    // present, rest days. "MAT,3,NNNNNNS|VESP,4" gives two schedules, the second without rest days
    // of its own.
    for (const QString& entrada : memo.split(QLatin1Char('|'))) {
        const QStringList f = entrada.split(QLatin1Char(','));
        HorarioImportado h;
        h.codigo = f.value(0);
        h.turno = long(RutinasAsistencia::dval(f.value(1)));
        if (f.size() > 2) h.descanso = f.at(2);
        lista.append(h);
    }
    return lista;
}

QList<SupervisorImportado> ImportaHorarios::leeSupervisores(const QString& memo)
{
    QList<SupervisorImportado> lista;
    if (memo.trimmed().isEmpty()) return lista;
    tCacheUsuarios usuarios;
    usuarios.Leer();
    for (const QString& entrada : memo.split(QLatin1Char('|'))) {
        const QStringList f = entrada.split(QLatin1Char(','));
        SupervisorImportado s;
        s.clave = long(RutinasAsistencia::dval(f.value(0)));
        // The name comes from the user cache and not from the memo, whose second field is not
        // read. A key the cache does not find leaves the name empty.
        if (usuarios.Buscar(s.clave)) s.nombre = usuarios.Nombre;
        s.correo = f.value(2);
        lista.append(s);
    }
    return lista;
}

int ImportaHorarios::getNumeroDia(const QString& dia)
{
    return kv::numeroDia(dia);
}

// Builds seven letters, one per weekday, with S for a rest day and N for a working day. Empty text
// gives an empty mask and not seven N, so callers can tell "no rest days given" from a real mask.
// An unknown day name sets ok to false and is left out, while the other days are still marked.
QString ImportaHorarios::mascaraDescanso(const QString& texto, bool* ok)
{
    if (ok) *ok = true;
    const QString t = texto.trimmed().toUpper();
    if (t.isEmpty()) return QString();
    QString mascara(7, QLatin1Char('N'));
    // the parts are trimmed: "LUN, MIE" names Monday and Wednesday
    for (const QString& parte : t.split(QLatin1Char(','))) {
        const int d = getNumeroDia(parte.trimmed());
        if (d == 0) {
            if (ok) *ok = false;
            continue;
        }
        // Days count from 1, so day 1 is the first letter; getNumeroDia must not answer above 7.
        mascara[d - 1] = QLatin1Char('S');
    }
    return mascara;
}

QDate ImportaHorarios::fechaSemana(const QString& texto)
{
    // The parts are taken by position, day at 0, month at 3 and year at 6, whatever the separators
    // are. "05/03/2024" gives 5, 3 and 2024, while "5/3/2024" does not fit these positions.
    const long d = RutinasAsistencia::lVal(texto.mid(0, 2));
    const long m = RutinasAsistencia::lVal(texto.mid(3, 2));
    const long a = RutinasAsistencia::lVal(texto.mid(6, 4));
    if (d <= 0 || m <= 0 || a <= 0) return {};
    // Counting on from 1 January lets a day past the month's end run into the next month:
    // 31/02/2024 becomes 2 March 2024.
    const QDate semana = QDate(int(a), 1, 1).addMonths(int(m) - 1).addDays(d - 1);
    return kv::CeldaImport::esDiaDeLibro(semana) ? semana : QDate();
}

// Returns the position of the first schedule with this code, ignoring case, or -1. Validar needs
// the position because buscarHorario answers 0 both for an unknown code and for a schedule whose
// shift is 0.
int ImportaHorarios::filaHorario(const QString& codigo) const
{
    for (int i = 0; i < horarios.size(); ++i)
        if (horarios[i].codigo.compare(codigo, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

long ImportaHorarios::buscarHorario(const QString& codigo) const
{
    const int i = filaHorario(codigo);
    return i < 0 ? 0 : horarios[i].turno;
}

QString ImportaHorarios::codigoHorario(long turno) const
{
    // Several codes may share a shift; the first in the list is taken, here and in
    // descansoHorario.
    for (const HorarioImportado& h : horarios)
        if (h.turno == turno) return h.codigo;
    return {};
}

QString ImportaHorarios::descansoHorario(long turno) const
{
    for (const HorarioImportado& h : horarios)
        if (h.turno == turno) return h.descanso;
    return {};
}

long ImportaHorarios::buscarSupervisor(const QString& correo) const
{
    // Both mails are trimmed and put in capitals, so case and stray blanks do not prevent a match.
    const QString c = correo.trimmed().toUpper();
    for (const SupervisorImportado& s : supervisores)
        if (s.correo.trimmed().toUpper() == c) return s.clave;
    return 0;
}

QString ImportaHorarios::buscarNombreSupervisor(long clave) const
{
    for (const SupervisorImportado& s : supervisores)
        if (s.clave == clave) return s.nombre;
    return {};
}

// Reads one sheet into rows. The employee is in column 1 and the date in column 3, while the other
// columns are found by their headings. Nothing is refused here: a cell that cannot be used leaves
// its reason in the row's problema, and Validar reports it.
void ImportaHorarios::leerHoja(const XlsxReader& x, Hoja& hoja)
{
    int colHorario = 0, colSupervisor = 0, colDescanso = 0;
    bool encabezado = false;
    int vacias = 0;
    // A cell whose formula has no value known is something below a word, never an empty row.
    kv::FinDeDatos fin([&](int f) { return x.problem(f, 1).isEmpty() ? x.value(f, 1) : QVariant(0); }, kImpMaxFilas, kImpMaxVacias);
    bool conDatos = false;
    for (int k = 1; k <= kImpMaxFilas; ++k) {
        const QString c1 = impCelda(x, k, 1);
        if (c1.isEmpty() && x.problem(k, 1).isEmpty()) {
            // With data down to row 19 and rows 20 to 24 blank, reading stops at row 24. A row in
            // use sets the count back to 0.
            if (++vacias >= kImpMaxVacias) break;
            continue;
        }
        vacias = 0;
        // The header may appear again further down. A column it does not name keeps the position
        // from the header before.
        if (c1.toUpper() == QLatin1String("EMPLEADO")) {
            // a header row only names the columns of the rows below it
            bool reconocido = false;
            for (int c = 1; c <= kImpColumnasEncabezado; ++c) {
                const QString h = impCelda(x, k, c).toUpper();
                if (h.isEmpty()) {
                    // Blank cells are passed over until one heading is known; after that the first
                    // column that is blank down to the sample row ends the search.
                    if (reconocido && impColumnaVacia(x, k, c)) break;
                    continue;
                }
                if (h == QLatin1String("HORARIO")) colHorario = c;
                else if (h == QLatin1String("SUPERVISOR")) colSupervisor = c;
                else if (h == QLatin1String("DESCANSO")) colDescanso = c;
                else continue;
                reconocido = true;
            }
            encabezado = true;
            continue;
        }
        // Titles and notes above the first header are ignored.
        if (!encabezado) continue;
        // A word under the rows (a "Total" line, a signature) ends the sheet's data; above them or
        // among them it is an employee that does not exist.
        const bool palabra = x.problem(k, 1).isEmpty() && kv::CeldaImport::esPalabra(x.value(k, 1));
        if (palabra && fin.palabraFinal(k, conDatos)) break;
        // Turns true at the first row whose employee cell is not a plain word, and tells
        // palabraFinal whether data came before the word.
        conDatos = conDatos || !palabra;
        Fila f;
        f.fila = k;
        f.empleado = c1;
        f.fecha = impCelda(x, k, 3);
        f.horario = impCelda(x, k, colHorario);
        f.descanso = impCelda(x, k, colDescanso);
        f.correo = impCelda(x, k, colSupervisor);
        // These flags tell a column the sheet lacks from one whose cell is blank in this row.
        f.conHorario = colHorario > 0;
        f.conDescanso = colDescanso > 0;
        f.conSupervisor = colSupervisor > 0;
        // The first problem is kept, in the order employee, date, schedule, rest days, supervisor.
        for (int c : {1, 3, colHorario, colDescanso, colSupervisor})
            if (c > 0 && f.problema.isEmpty()) f.problema = x.problem(k, c);
        // A logical value, an error, or a number or day of the wrong kind in the employee or (for
        // a schedule change) the date column is named as such, and so is an employee written as
        // a text that begins as a number and is none ("2 3") or with a fraction (12.7, never
        // employee 13); a word there is an employee that
        // does not exist, a date written as text is read by its characters.
        for (const auto& [c, espera] : {std::pair{1, kv::CeldaImport::EsperaEmpleado}, std::pair{colSupervisor ? 0 : 3, kv::CeldaImport::EsperaDia}}) {
            const QVariant v = c > 0 ? x.value(k, c) : QVariant();
            if (c == 0 || !f.problema.isEmpty() || (c == 1 ? kv::CeldaImport::esPalabra(v) : kv::CeldaImport::esTexto(v))) continue;
            f.problema = kv::CeldaImport::leer(v, espera, {x.sheetName(), k, c}).rechazo;
        }
        hoja.filas.append(f);
    }
    hoja.conSupervisor = colSupervisor > 0;
}

// On failure hojas may already hold the sheets read before, so the caller must not use it after
// false.
bool ImportaHorarios::leer(const QString& ruta, QList<Hoja>& hojas)
{
    XlsxReader x;
    if (!x.open(ruta)) {
        kv::MsgBox(x.error(), kv::vbExclamation);
        return false;
    }
    for (int i = 1; i <= x.sheetCount(); ++i) {
        Hoja h;
        // A sheet that cannot be read refuses the book: it is never taken as an empty sheet.
        if (!x.selectSheet(i)) {
            kv::MsgBox(x.error(), kv::vbExclamation);
            return false;
        }
        leerHoja(x, h);
        hojas.append(h);
    }
    return true;
}

bool ImportaHorarios::Validar(const QList<Hoja>& hojas)
{
    const kv::sql::Donde donde(kImpModulo, QStringLiteral("Validar"));
    // Must follow the same rule as tipo in Importar, or the date check would not fit what escribir
    // does with the rows.
    const bool horarios = hojas.isEmpty() || !hojas.first().conSupervisor;
    // Every refused row is told, once, in one message: the book is written whole or not at all.
    QStringList rechazos;
    for (const Hoja& hoja : hojas) {
        for (const Fila& f : hoja.filas) {
            // Each refusal ends the row's checks, so a row adds at most one message and the
            // database is asked only about rows whose cells are in order.
            if (!f.problema.isEmpty()) {
                rechazos << impAviso(QStringLiteral("La importación no puede continuar: ") + f.problema, f.fila);
                continue;
            }
            // A date cell that holds something and yet no date (a 0 in a date cell) is told,
            // never taken for a row without a date.
            if (horarios && !f.fecha.isEmpty() && !fechaSemana(f.fecha).isValid()) {
                rechazos << impAviso(QStringLiteral("La importación no puede continuar, la fecha ") + f.fecha +
                                         QStringLiteral(" no es válida, favor de verificar."),
                                     f.fila);
                continue;
            }
            const QString codigo = f.horario.toUpper();
            // a blank code is a row without a schedule
            if (f.conHorario && !codigo.isEmpty() && filaHorario(codigo) < 0) {
                rechazos << impAviso(QStringLiteral("La importación no puede continuar, el horario ") + codigo +
                                         QStringLiteral(" no está registrado, favor de verificar."),
                                     f.fila);
                continue;
            }
            bool diasOk = true;
            // Only the verdict matters here; escribir builds the mask again.
            if (f.conDescanso) mascaraDescanso(f.descanso, &diasOk);
            if (!diasOk) {
                rechazos << impAviso(QStringLiteral("La importación no puede continuar, el descanso ") + f.descanso +
                                         QStringLiteral(" no es válido, favor de verificar."),
                                     f.fila);
                continue;
            }
            const long empleado = numeroEmpleado(f.empleado);
            const QVariant existe = kv::sql::escalar(QStringLiteral("SELECT NTRAB FROM [CATALOGO EMPLEADOS] WHERE NTRAB = ?"),
                                                     {qlonglong(empleado)}, donde);
            // The number is tested as well, since text that is no number arrives here as 0.
            if (!existe.isValid() || empleado <= 0) {
                rechazos << impAviso(QStringLiteral("La importación no puede continuar, el trabajador ") + f.empleado +
                                         QStringLiteral(" no existe, favor de verificar."),
                                     f.fila);
                continue;
            }
            // the user changes only the employees he may handle
            kv::FiltroEmpleados filtro;
            filtro.setEmpleado(empleado);
            // The same lookup again, now limited by the user's filter: a row that exists but is
            // not found here is outside his reach.
            const QVariant alcanza = kv::sql::escalar(QStringLiteral("SELECT NTRAB FROM [CATALOGO EMPLEADOS]") + filtro.where(),
                                                      filtro.valores(), donde);
            if (!alcanza.isValid()) {
                rechazos << impAviso(QStringLiteral("La importación no puede continuar, no tiene permisos para modificar datos del trabajador ") +
                                         f.empleado + QStringLiteral(", favor de verificar."),
                                     f.fila);
                continue;
            }
        }
    }
    if (rechazos.isEmpty()) return true;
    kv::MsgBox(kv::CeldaImport::primeras(rechazos, 5, QStringLiteral("\n\n")), kv::vbExclamation);
    return false;
}

// Returns true only after everything is written, with cambios holding what changed. The permission
// is tested before the file is opened, and the transaction starts after validation, so no message
// about a bad row appears while it is open.
bool ImportaHorarios::Importar(const QString& ruta, QList<CambioImportado>& cambios)
{
    cambios.clear();
    if (ruta.trimmed().isEmpty()) {
        kv::MsgBox(QStringLiteral("No ha seleccionado el archivo a importar"), kv::vbInformation);
        return false;
    }
    if (!Usuario().Permiso(2)) {
        kv::MsgBox(QStringLiteral("No tiene permisos para modificar datos de este empleado."), kv::vbExclamation);
        return false;
    }
    QList<Hoja> hojas;
    if (!leer(ruta.trimmed(), hojas)) return false;
    if (!Validar(hojas)) return false;
    const int tipo = !hojas.isEmpty() && hojas.first().conSupervisor ? Supervisores : Horarios;
    nConnection& c = kv::cnn();
    if (!kv::inTransaction(c, [&] { return escribir(hojas, tipo, cambios); })) {
        // escribir fills the list as it goes, so after a failure it is emptied; otherwise the
        // caller would see changes that were not completed.
        cambios.clear();
        return false;
    }
    kv::MsgBox(QStringLiteral("Proceso terminado"), kv::vbInformation);
    return true;
}

// Writes the validated rows and notes each change with its old and new value. False stops at the
// first database failure, and the caller's transaction depends on that answer.
bool ImportaHorarios::escribir(const QList<Hoja>& hojas, int tipo, QList<CambioImportado>& cambios)
{
    const kv::sql::Donde donde(kImpModulo, QStringLiteral("ImportarHorarios"));
    const QString usuario = Usuario().USER_NAME();
    const auto nombreDe = [&](long e) {
        return kv::sql::escalar(QStringLiteral("SELECT NNOM FROM [CATALOGO EMPLEADOS] WHERE NTRAB = ?"), {qlonglong(e)}, donde)
            .toString();
    };
    for (const Hoja& hoja : hojas) {
        for (const Fila& f : hoja.filas) {
            const QDate semana = fechaSemana(f.fecha);
            const long turno = buscarHorario(f.horario);
            QString mascara = f.conDescanso ? mascaraDescanso(f.descanso) : QString();
            const long empleado = numeroEmpleado(f.empleado);
            if (tipo == Horarios) {
                // A row with neither a schedule nor rest days asks for nothing and is passed over
                // without an error.
                if (empleado <= 0 || !semana.isValid() || (turno == 0 && mascara.isEmpty())) continue;
                CambioImportado base{empleado, nombreDe(empleado), semana, {}, {}, {}, usuario};
                // the programming in force on that week
                nRecordset rs = kv::sql::abrir(QStringLiteral("SELECT Mov_Dia, Mov_Turnos FROM [MOVIMIENTOS DESCANSOS] WHERE "
                                                              "Mov_EmpCve = ? AND Mov_FIni <= ? ORDER BY Mov_FIni DESC"),
                                               {qlonglong(empleado), semana}, donde);
                if (!rs.ok()) return false;
                QString mascaraAnterior;
                long turnoAnterior = 0;
                if (!rs.eof()) {
                    mascaraAnterior = rs.text(QStringLiteral("Mov_Dia"));
                    turnoAnterior = RutinasAsistencia::lVal(rs.text(QStringLiteral("Mov_Turnos")));
                }
                const auto anota = [&](const QString& que, const QString& antes, const QString& ahora) {
                    CambioImportado c = base;
                    c.tipo = que;
                    c.anterior = antes;
                    c.nuevo = ahora;
                    cambios.append(c);
                };
                const QString descansoTurno = descansoHorario(turno);
                if (turno > 0) {
                    anota(QStringLiteral("Cambio de Horario"), codigoHorario(turnoAnterior), codigoHorario(turno));
                    // Rest days that belong to the schedule replace those written in the sheet.
                    if (!descansoTurno.isEmpty()) {
                        mascara = descansoTurno;
                        anota(QStringLiteral("Cambio de día de desc"), mascaraAnterior, mascara);
                    }
                }
                // The sheet's rest days are noted when the schedule brings none, or when the row
                // names no schedule.
                if (descansoTurno.trimmed().isEmpty() && !mascara.isEmpty())
                    anota(QStringLiteral("Cambio de día de desc"), mascaraAnterior, mascara);
                // Both statements share these four values in this order. The update takes the two
                // keys after them and the insert before them, so a change here must be made in
                // both texts.
                const QVariantList valores{mascara, Usuario().USER_ID, QDateTime::currentDateTime(), QString::number(turno)};
                long n = kv::sql::ejecutar(QStringLiteral("UPDATE [MOVIMIENTOS DESCANSOS] SET Mov_Dia = ?, Mov_Usuario = ?, "
                                                          "Mov_Fecha = ?, Mov_Turnos = ?, Mov_Horarios = '', Mov_Docto = '', "
                                                          "Mov_Secuencia = '' WHERE Mov_EmpCve = ? AND Mov_FIni = ?"),
                                           valores + QVariantList{qlonglong(empleado), semana}, donde);
                // No entry starts on exactly this week yet, so one is added. An older entry stays
                // as it is and remains in force for the weeks before.
                if (n == 0)
                    n = kv::sql::ejecutar(QStringLiteral("INSERT INTO [MOVIMIENTOS DESCANSOS] (Mov_EmpCve, Mov_FIni, Mov_Dia, "
                                                         "Mov_Usuario, Mov_Fecha, Mov_Turnos, Mov_Horarios, Mov_Docto, "
                                                         "Mov_Secuencia) VALUES (?, ?, ?, ?, ?, ?, '', '', '')"),
                                          QVariantList{qlonglong(empleado), semana} + valores, donde);
                if (n < 1) return false;
                if (turno > 0) {
                    // the engine then takes the employee's programmed shift and rest days
                    tSqlMake m;
                    m.Inicializa(QStringLiteral("CATALOGO EMPLEADOS"), 2);
                    m.AddKey(QStringLiteral("NTRAB"), qlonglong(empleado));
                    m.Add(QStringLiteral("NTURNOEMPLEADO"), true);
                    m.Add(QStringLiteral("NDESCVARIABLE"), true);
                    // Only a negative result counts as a failure here.
                    if (m.Execute(true, false) < 0) return false;
                }
            } else {
                const long sup = f.conSupervisor ? buscarSupervisor(f.correo) : 0;
                // A mail that matches no supervisor leaves the employee's supervisor as it was.
                if (sup <= 0 || empleado <= 0) continue;
                nRecordset rs = kv::sql::abrir(QStringLiteral("SELECT NSUP1 FROM [CATALOGO EMPLEADOS] WHERE NTRAB = ?"),
                                               {qlonglong(empleado)}, donde);
                if (!rs.ok()) return false;
                if (rs.eof()) continue;
                // Read before the update, because the change list needs the former supervisor.
                const long antes = long(rs.toLong(QStringLiteral("NSUP1")));
                if (kv::sql::ejecutar(QStringLiteral("UPDATE [CATALOGO EMPLEADOS] SET NSUP1 = ? WHERE NTRAB = ?"),
                                      {qlonglong(sup), qlonglong(empleado)}, donde) < 1)
                    return false;
                // An assignment has no week of its own, so it is dated today. The former name is
                // empty when that supervisor is not in the list.
                cambios.append({empleado, nombreDe(empleado), QDate::currentDate(), QStringLiteral("Asignar supervisor"),
                                buscarNombreSupervisor(antes), buscarNombreSupervisor(sup), usuario});
            }
        }
    }
    return true;
}

} // namespace kv::personnel
