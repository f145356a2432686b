/*
 * Prints employee credentials from a layout file and logs each one.
 * ImpresionCredenciales::imprimir validates the options, selects the employees, has leePlantilla
 * turn the layout into a PlantillaCredencial, and then walks the recordset. For each employee the
 * user may handle it fills a DatosCredencial, calls registra to write the log and raise the folio,
 * and collects the cards until a printed row is full. InterpreteCredencial::imprimeRenglon then
 * runs the layout lines over those cards side by side, with aplica printing one line for one card.
 * The sPrinter is shared by both classes, so the page setup made in imprimir governs everything
 * the interpreter prints.
 */
#include "personnel/ImpresionCredenciales.h"
#include "core/Registro.h"

#include "core/DataFolder.h"
#include "core/FiltroEmpleados.h"
#include "core/MsgBox.h"
#include "core/RutinasAsistencia.h"
#include "core/Sql.h"
#include "core/SqlEjecuta.h"
#include "core/sPrinter.h"
#include "core/tBitacora.h"
#include "core/tCacheCCostos.h"
#include "core/tConfigEmpresa.h"
#include "core/tSqlMake.h"
#include "core/tUsuarios.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>

namespace kv::personnel {

namespace {

const QString kCredModulo = QStringLiteral("UT_IMPCRED");
namespace RA = RutinasAsistencia;

// The raw option line (line 2) of a layout; the shared reader keeps only the designer's fields.
QString credOpciones(const QString& ruta)
{
    // The file is decoded as Latin-1, one character per byte, so the fixed positions leePlantilla
    // cuts out are byte positions. The split treats a run of line breaks as one, so blank lines
    // between the first and second text lines do not count. A file that cannot be opened, or has
    // no second line, gives an empty text.
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly)) return {};
    const QStringList l = QString::fromLatin1(f.readAll()).split(QRegularExpression(QStringLiteral("[\r\n]+")));
    return l.size() > 1 ? l.at(1) : QString();
}

// Pads with blanks or cuts, so the result is exactly largo characters long.
QString credTexto(const QString& s, int largo)
{
    return s.leftJustified(largo, QLatin1Char(' '), true);
}

} // namespace

// Resets p first, so after any result but Ok the caller holds a default template and no remains of
// an earlier layout. The shared reader supplies the lines; the page options are cut from the raw
// option line by fixed position.
formato::Lectura leePlantilla(const QString& ruta, PlantillaCredencial& p)
{
    p = PlantillaCredencial{};
    formato::Formato f;
    const formato::Lectura r = formato::leeArchivo(ruta, f, formato::kMaxRegistrosImpresion);
    if (r != formato::Lectura::Ok) return r;
    const QString op = credOpciones(ruta);
    // Positions count from 0, and mid past the end gives empty text, so a short option line leaves
    // these flags off. In "0010000353021", position 2 is "1" (octavos on), 3 is "0" (compacta
    // off), 7-8 give a card width of 35, 9 gives 3 cards per row, 10-11 give 2 copies, and 12
    // turns horizontal on.
    p.octavos = op.mid(2, 1) == QLatin1String("1");
    p.compacta = op.mid(3, 1) == QLatin1String("1");
    p.anchoCredencial = std::max(0, formato::valor(op.mid(7, 2)));
    p.porRenglon = formato::valor(op.mid(9, 1));
    // From here on porRenglon is between 1 and 5. imprimir relies on it being at least 1 to decide
    // when a row is full.
    if (p.porRenglon < 1 || p.porRenglon > 5) p.porRenglon = 1;
    p.copias = std::max(0, formato::valor(op.mid(10, 2)));
    p.horizontal = formato::valor(op.mid(12, 1)) != 0;
    p.lineas = f.lineas;
    return r;
}

// Gives the image path for ids 21 and 22. An empty result is possible: no photo folder is set, or
// the layout line names no file.
QString InterpreteCredencial::archivoImagen(const formato::Linea& l, const DatosCredencial& d) const
{
    QString archivo;
    if (l.id == 21) {
        // The photo is found by the employee's number only, never by typed text.
        archivo = m_amb.carpetaFotos.isEmpty() ? QString() : RA::RutaFoto(d.ntrab, m_amb.carpetaFotos);
    } else {
        // The file name starts at position 101 of the mask; position 100 is the distortion flag
        // that aplica reads.
        archivo = l.mascarilla.mid(101).trimmed();
        archivo.replace(QLatin1Char('\\'), QLatin1Char('/'));
        // Tested after the backslashes are turned and before $(AppPath) is replaced, so it tells
        // whether the layout itself gave a folder. With the program folder "/kv", "logo.bmp"
        // becomes "/kv/logo.bmp" and "$(AppPath)\img\logo.bmp" becomes "/kv/img/logo.bmp".
        const bool conCarpeta = archivo.contains(QLatin1Char('/'));
        archivo.replace(QStringLiteral("$(AppPath)"), m_amb.carpetaPrograma);
        if (!conCarpeta && !archivo.isEmpty()) archivo = QDir(m_amb.carpetaPrograma).filePath(archivo);
        archivo = QDir::cleanPath(archivo);
    }
    return archivo;
}

// Carries out one layout line for one card. The id chooses the field or printer command and op its
// variant; ini and lon are the column and the length. tarjeta counts from 1 within the printed
// row.
void InterpreteCredencial::aplica(const formato::Linea& l, const DatosCredencial& d, int tarjeta)
{
    // Each card is shifted right by whole card widths: with ini 5 and a width of 35, the third
    // card prints at column 5 + 2 * 35 = 75.
    const int col = l.ini + (tarjeta - 1) * m_plantilla.anchoCredencial;
    const auto texto = [&](const QString& t) { m_p.Imprime(t, l.lon, col); };
    const auto numero = [&](double v) { m_p.ImprimeNumero(v, l.lon, 0, false, false, col); };
    // An invalid date is handed on as a null QDateTime, since startOfDay needs a real day. No
    // column is passed here, which is why case 23 sets it beforehand.
    const auto fecha = [&](const QDate& f) { m_p.ImprimeFecha(l.op, f.isValid() ? f.startOfDay() : QDateTime()); };
    QString paterno, materno, nombres;
    RA::DesglosaNombre(d.nnom, paterno, materno, nombres);
    switch (l.id) {
    case 1: {
        // batchCam decides which number identifies the card, and the digit count in the op 2
        // branch must follow the same choice.
        const long num = m_amb.batchCam != 0 ? d.tarjeta : d.ntrab;
        if (l.op == 2) {
            const int digitos = m_amb.batchCam != 0 ? m_amb.digitosTarjeta : m_amb.digitosEmpleado;
            const int largo = int(QString::number(num).size());
            // The leading zeros go out as text and the number separately. With num 42 and 5
            // digits, this call prints "*000" and the next one 42; a number that already fills its
            // digits gets just the star.
            m_p.Imprime(QLatin1Char('*') + QString(std::max(0, digitos - largo), QLatin1Char('0')), 0, col);
            m_p.ImprimeNumero(num, largo, 0, false, false, col);
            if (m_amb.batchCam != 0) m_p.Imprime(QStringLiteral("*"), 1, col);
            else m_p.Imprime(QLatin1Char('*') + RA::PadCero(qlonglong(d.tarjeta), m_amb.digitosTarjeta), m_amb.digitosTarjeta + 1, col);
        } else if (l.op == 3) {
            texto(RA::PadCero(qlonglong(num), l.lon));
        } else {
            numero(num);
        }
        break;
    }
    case 2: texto(nombres + QLatin1Char(' ') + paterno + QLatin1Char(' ') + materno); break;
    case 3:
        if (l.op == 0) texto(d.nafil);
        else if (RA::dval(d.nafil) > 0)
            texto(d.nafil.mid(0, 2) + QLatin1Char('-') + d.nafil.mid(2, 2) + QLatin1Char('-') + d.nafil.mid(4, 2) + QLatin1Char('-') +
                  d.nafil.mid(6, 4));
        else texto(QStringLiteral(" "));
        break;
    case 4: texto(d.puesto); break;
    case 5: texto(l.op == 2 ? credTexto(d.curp, 18) : credTexto(d.rfc, 13)); break;
    case 6:
    // Ids 6 and 8 fill their length with blanks, and 7 and 16 print a zero; no employee data is
    // behind them.
    case 8: texto(QString(l.lon, QLatin1Char(' '))); break;
    case 7:
    case 16: numero(0); break;
    case 9: numero(d.depto); break;
    case 10: texto(d.deptoNombre); break;
    case 11: numero(d.ccto); break;
    case 12: texto(d.cctoNombre); break;
    case 13: numero(1); break;
    case 14: texto(QString::number(d.turno)); break;
    case 15: texto(QString::number(d.consecutivo)); break;
    case 17: m_p.ImprimeImporte(0, l.lon, l.op, true, col); break;
    case 18:
        // op counts from 1 while the array counts from 0, so the range test keeps the index within
        // the five entries. Case 24 applies the same rule to abenn.
        if (l.op >= 1 && l.op <= 5) texto(d.disp[l.op - 1]);
        break;
    case 19: fecha(d.empfeca); break;
    case 20: fecha(d.feca); break;
    case 23:
        m_p.Columna(col);
        fecha(m_amb.hoy);
        break;
    case 24: texto(d.conAdicionales && l.op >= 1 && l.op <= 5 ? d.abenn[l.op - 1] : QString()); break;
    case 25:
        if (l.op == 2) {
            const QString t = QString::number(d.tarjeta);
            m_p.Imprime(QLatin1Char('*') + QString(std::max(0, l.lon - int(t.size())), QLatin1Char('0')), 0, col);
            m_p.Imprime(t + QLatin1Char('*'), 4, col);
        } else {
            numero(d.ntrab);
        }
        break;
    case 27: texto(nombres); break;
    case 28:
        // The split surnames are used only when the stored name has at least two slashes;
        // otherwise the whole name is printed, so nothing is lost when the parts cannot be told
        // apart.
        if (d.nnom.count(QLatin1Char('/')) >= 2) texto((paterno + QLatin1Char(' ') + materno).toUpper());
        else texto(d.nnom.toUpper() + QLatin1Char(' '));
        break;
    case 29: texto(materno); break;
    // Prefers fecant, but falls back to feca when fecant is missing or later than feca. With feca
    // 01/03/2020, a fecant of 10/01/2015 is printed, while one of 05/06/2021 gives 01/03/2020.
    case 39: fecha(!d.fecant.isValid() || (d.feca.isValid() && d.fecant > d.feca) ? d.feca : d.fecant); break;
    case 41: texto(d.apob); break;
    case 42: texto(d.acalle + QStringLiteral(" No.") + d.numero); break;
    case 43: texto(d.acol); break;
    case 44: texto(d.acodp); break;
    case 45: texto(l.op == 1 ? d.municipio : l.op == 2 ? RA::ESTADOS(d.estado) : QString()); break;
    case 99: m_p.Imprime(l.mascarilla, 0, col); break;
    case 21:
    case 22: {
        const formato::Colocacion c = formato::Colocacion::lee(l.mascarilla);
        const QString d101 = l.mascarilla.mid(100, 1);
        const bool distorsion = !d101.isEmpty() && d101 != QLatin1String("0");
        // Images are placed in centimetres, so the card shift is converted from characters. For
        // the second card, a width of 35 and characters of 0.254 cm add 8.89 cm to the left edge.
        const double izquierda = c.izquierda + (tarjeta - 1) * m_plantilla.anchoCredencial * m_p.AnchoCaracterCm();
        m_p.ImprimeImagen(archivoImagen(l, d), izquierda, c.arriba, c.ancho, c.alto, distorsion);
        break;
    }
    case 101: m_p.Estilo(10); break;
    case 102: m_p.Estilo(0); break;
    case 103: m_p.Estilo(1); break;
    case 104: m_p.Estilo(2); break;
    case 105: m_p.Estilo(6); break;
    case 106: m_p.Estilo(11); break;
    case 108: m_p.Estilo(12); break;
    case 110: m_p.Estilo(3); break;
    case 111: m_p.Estilo(4); break;
    case 112: {
        const formato::Fuente f = formato::Fuente::lee(l.mascarilla);
        m_p.Fuente(f.nombre, f.tamano);
        break;
    }
    case 113: m_p.ReiniciaFuente(); break;
    default: break; // 98 (a comment) and codes without a meaning print nothing
    }
}

// Prints one row of cards, once per copy, closing each copy with a new page. Id 100 ends a group
// of lines that share a printed line: the group is replayed for every card before the paper
// advances. With two cards and the lines A, B, 100, C, 100 the order is A1 B1 A2 B2, feed, C1 C2,
// feed. Lines after the last 100 are applied once, for the first card.
void InterpreteCredencial::imprimeRenglon(const QList<DatosCredencial>& tarjetas)
{
    const qsizetype n = std::min<qsizetype>(tarjetas.size(), m_plantilla.porRenglon);
    // An empty row must not reach NuevaPagina. imprimir calls this after its loop even when no
    // cards are left over, and would otherwise end with blank pages.
    if (n == 0) return;
    const QList<formato::Linea>& ls = m_plantilla.lineas;
    // A layout with 0 copies still prints once.
    for (int copia = 0; copia < std::max(1, m_plantilla.copias); ++copia) {
        qsizetype inicio = 0, i = 0;
        int tarjeta = 1;
        while (i < ls.size()) {
            const formato::Linea& l = ls.at(i);
            if (l.id == 100) {
                if (tarjeta < n) { // the same group again for the next card
                    ++tarjeta;
                    i = inicio;
                    // Skips the increment below, so the replay starts exactly at the first line of
                    // the group.
                    continue;
                }
                m_p.SaltoLinea(l.lon);
                tarjeta = 1;
                inicio = ++i;
                continue;
            }
            aplica(l, tarjetas.at(tarjeta - 1), tarjeta);
            ++i;
        }
        m_p.NuevaPagina();
    }
}

// Drops the milliseconds, so the log key is a whole second and the equality test and one-second
// steps in registra compare like with like.
QDateTime ImpresionCredenciales::momento()
{
    const QDateTime t = QDateTime::currentDateTime();
    return QDateTime(t.date(), QTime(t.time().hour(), t.time().minute(), t.time().second()));
}

// Writes the log row first and raises NNTAR_FOLIO only if that succeeded. A negative result from
// either statement means failure and returns false, which makes imprimir stop with Fallo.
bool ImpresionCredenciales::registra(const DatosCredencial& d, int motivo, bool incremento)
{
    const kv::sql::Donde donde(kCredModulo, QStringLiteral("Reporte"));
    // Two cards of one employee within a second would share the log key: the later one takes
    // the next free second instead of failing.
    QDateTime cuando = momento();
    while (kv::sql::escalar(QStringLiteral("SELECT COUNT(*) FROM [Auditoria Impresion de Credenciales] WHERE ITRAB=? AND IFECHA=?"),
                            {qlonglong(d.ntrab), cuando}, donde, 0)
               .toLongLong() > 0)
        cuando = cuando.addSecs(1);
    tSqlMake m;
    m.Inicializa(QStringLiteral("Auditoria Impresion de Credenciales"), tSqlMake::Insert);
    m.AddKey(QStringLiteral("ITRAB"), qlonglong(d.ntrab), true, tSqlMake::Long);
    m.AddKey(QStringLiteral("IFECHA"), cuando, true, tSqlMake::DateTime);
    m.Add(QStringLiteral("IMOTIVO"), motivo, true, tSqlMake::Integer);
    // Logs the number as printed: imprimir has already added the increment to d.tarjeta, and
    // IINCREMENTO tells whether it did.
    m.Add(QStringLiteral("INCREDENCIAL"), qlonglong(d.tarjeta), true, tSqlMake::Long);
    m.Add(QStringLiteral("IINCREMENTO"), incremento, true, tSqlMake::Boolean);
    m.Add(QStringLiteral("iUsuario"), int(Usuario().USER_ID), true, tSqlMake::Integer);
    if (m.Execute() < 0) return false;
    return kv::sql::ejecutar(QStringLiteral("UPDATE [CATALOGO EMPLEADOS] SET NNTAR_FOLIO = NNTAR_FOLIO + 1 WHERE NTRAB=?"),
                             {qlonglong(d.ntrab)}, donde) >= 0;
}

// Everything that can be refused is checked before the report is started, and each refusal has its
// own result. m_impresas is reset first, so it is 0 after any of these early returns.
ImpresionCredenciales::Resultado ImpresionCredenciales::imprimir(Opciones& o)
{
    m_impresas = 0;
    const QString titulo = QStringLiteral("Impresión de credenciales");
    tConfigEmpresa& cfg = ConfigEmpresa();
    // The printed card number goes up by one only for a replacement, with BATCH_CAM other than 1
    // and the IC_AUTOSUM setting equal to "0"; any other text in that setting leaves the number as
    // stored.
    const bool incremento = o.motivo == Reposicion && cfg.BATCH_CAM != 1 && RA::RegisterGet(QStringLiteral("IC_AUTOSUM")).trimmed() == QLatin1String("0");

    if (o.indiceFormato < 1) {
        kv::MsgBox(QStringLiteral("No se ha indicado el archivo de parámetros.\r\nVerifique el editor de credenciales. Menú ") + kv::menu::ruta::FormatosImpresion + QStringLiteral("."),
                   kv::vbExclamation, titulo);
        return SinFormato;
    }
    const QString nombre = o.formato.trimmed();
    // The choice is remembered before the file is looked for, so it is stored even when the layout
    // turns out to be missing.
    RA::RegisterPut(QStringLiteral("IETIQ"), nombre + QStringLiteral(".CRE"));
    const QString carpeta = o.carpeta.isEmpty() ? kv::dataFolder() : o.carpeta;
    const QString ruta = formato::rutaFormato(nombre, carpeta);
    if (ruta.isEmpty() || !QFileInfo(ruta).isFile()) {
        kv::MsgBox(QStringLiteral("No existe archivo de parámetros."), kv::vbExclamation, QStringLiteral("CO_CRED"));
        return FormatoNoExiste;
    }

    kv::FiltroEmpleados filtro(QString(), kv::FiltroEmpleados::Derechos::sesion());
    QString orden;
    long unico = 0;
    if (o.varias) {
        if (o.vigentes) filtro.setEstatus(kv::FiltroEmpleados::Activos);
        // The && chain stops at the first selection that fails, so filtro.error() speaks of that
        // one and the later boxes are not read.
        const bool ok = filtro.seleccion(QStringLiteral("NTRAB"), o.empleados, QStringLiteral("No. de empleado:")) &&
                        filtro.seleccion(QStringLiteral("NCCTO"), o.cctos, QStringLiteral("Centro de costo :")) &&
                        filtro.seleccion(QStringLiteral("NDEP"), o.deptos, QStringLiteral("Departamento :"));
        if (!ok) {
            kv::MsgBox(filtro.error(), kv::vbExclamation, titulo);
            return SeleccionInvalida;
        }
        orden = o.orden == Alfabetico      ? QStringLiteral(" ORDER BY NNOM, NTRAB")
                : o.orden == Departamental ? QStringLiteral(" ORDER BY NCCTO, NDEP, NNOM, NTRAB")
                                           : QStringLiteral(" ORDER BY NTRAB");
    } else {
        // This number serves the empty check, the user's permission check and the final log entry.
        // The cards themselves come from the full text of the box, which is parsed again by
        // filtro.seleccion.
        unico = long(RA::dval(o.empleado));
        if (unico == 0) {
            kv::MsgBox(QStringLiteral("No se ha indicado el número de empleado."), kv::vbExclamation,
                       QStringLiteral("Auditoria de impresión de credenciales"));
            return SinEmpleado;
        }
        if (!RA::ValidaEmpleadoPorUsuario(unico)) return EmpleadoNoPermitido;
        // A list or a range in the box prints several cards.
        if (!filtro.seleccion(QStringLiteral("NTRAB"), o.empleado, QStringLiteral("Empleado:"))) {
            kv::MsgBox(filtro.error(), kv::vbExclamation, titulo);
            return SeleccionInvalida;
        }
        orden = QStringLiteral(" ORDER BY NTRAB");
    }
    // The typed selections travel as bound values; only the filter's own clause and one of the
    // fixed orderings are joined into the SQL text.
    nRecordset rs = kv::sql::abrir(QStringLiteral("SELECT * FROM [CATALOGO EMPLEADOS]") + filtro.where() + orden, filtro.valores(),
                                   {kCredModulo, QStringLiteral("Reporte")});
    if (!rs.ok()) return Fallo;
    if (rs.eof()) {
        kv::MsgBox(QStringLiteral("No se encuentra ningún registro con esos criterios."), kv::vbInformation, titulo);
        return SinEmpleados;
    }
    // Each card printed is logged and raises the employee's folio on this same connection.
    rs.detach();

    PlantillaCredencial plantilla;
    // Read before IniciaReporte, so a bad layout ends here without a report having been started.
    switch (leePlantilla(ruta, plantilla)) {
    case formato::Lectura::Ok: break;
    case formato::Lectura::EncabezadoInvalido:
        kv::MsgBox(ruta + QStringLiteral("\r\nArchivo de parámetros no válido"), kv::vbExclamation, QStringLiteral("Error"));
        return FormatoInvalido;
    case formato::Lectura::DemasiadasLineas:
        kv::MsgBox(QStringLiteral("** ERROR** El índice de renglones es mayor de 500."), kv::vbExclamation, QStringLiteral("ERROR..."));
        return FormatoInvalido;
    case formato::Lectura::NoExiste:
        kv::MsgBox(QStringLiteral("NO SE ENCONTRÓ ARCHIVO ") + ruta + QLatin1Char('.'), kv::vbExclamation, titulo);
        return FormatoNoExiste;
    default: return FormatoInvalido;
    }

    sPrinter& p = kv::printer();
    p.IniciaReporte(true, true, true);
    p.Opciones(true, true);
    p.ConfiguraPagina(plantilla.compacta ? 17 : 10, plantilla.octavos ? 8 : 6, plantilla.horizontal ? 2 : 3,
                      plantilla.horizontal ? 1 : 0);
    AmbienteCredencial amb;
    // $(AppPath) and bare image names in the layout therefore resolve to the folder the layout
    // itself was looked up in.
    amb.carpetaPrograma = carpeta;
    amb.carpetaFotos = o.carpetaFotos;
    amb.batchCam = cfg.BATCH_CAM;
    amb.digitosEmpleado = cfg.NDIGEMP;
    amb.digitosTarjeta = cfg.NDIGTAR;
    InterpreteCredencial interprete(p, plantilla, amb);

    tCacheCCostos cctos;
    cctos.Leer();
    // Remembers the permission for each pair of cost centre and department, so
    // ValidaCCTOPorUsuario is asked once per pair however many employees share it, in whatever
    // order they come.
    QHash<QPair<long, long>, bool> permitido;
    long ccActual = -1, depActual = -1;
    QString ccNombre, depNombre;
    QList<DatosCredencial> renglon;
    // Turns a stored zero date into an invalid QDate, which is what aplica tests before it prints
    // or compares dates.
    const auto fecha = [&](const char* c) {
        const QDate f = rs.toDate(QString::fromLatin1(c));
        return Sql::isZeroDate(f) ? QDate() : f;
    };
    for (; !rs.eof(); rs.moveNext()) {
        DatosCredencial d;
        d.ntrab = long(rs.toLong(QStringLiteral("NTRAB")));
        d.ccto = long(rs.toLong(QStringLiteral("NCCTO")));
        d.depto = long(rs.toLong(QStringLiteral("NDEP")));
        // ccActual must not be updated in this block: the next test still needs the old value.
        // Going from centre 1, department 5 to centre 2, department 5, the department number is
        // unchanged and only the centre shows that the name must be looked up again. The number
        // stands in for a name the cache does not find.
        if (d.ccto != ccActual) {
            ccNombre = cctos.Buscar(d.ccto, 0) ? cctos.m_ICDNOM : QString::number(d.ccto);
        }
        if (d.ccto != ccActual || d.depto != depActual) {
            depNombre = cctos.Buscar(d.ccto, d.depto) ? cctos.m_ICDNOM : QString::number(d.depto);
            ccActual = d.ccto;
            depActual = d.depto;
        }
        const QPair<long, long> par{d.ccto, d.depto};
        if (!permitido.contains(par)) permitido.insert(par, RA::ValidaCCTOPorUsuario(d.ccto, d.depto, false));
        if (!permitido.value(par)) continue; // every employee of a pair the user may not handle

        d.cctoNombre = ccNombre;
        d.deptoNombre = depNombre;
        // Numbered after the permission test, so skipped employees leave no gaps in the sequence
        // printed by id 15.
        d.consecutivo = ++m_impresas;
        d.nnom = rs.text(QStringLiteral("NNOM"));
        d.nafil = rs.text(QStringLiteral("NAFIL"));
        d.puesto = rs.text(QStringLiteral("NPUESTO_DESC"));
        d.rfc = rs.text(QStringLiteral("NRFC"));
        d.curp = rs.text(QStringLiteral("NCURP"));
        d.turno = int(rs.toLong(QStringLiteral("NTURNO")));
        d.tarjeta = long(rs.toLong(QStringLiteral("NNTAR"))) + (incremento ? 1 : 0);
        d.feca = fecha("NFECA");
        d.empfeca = fecha("NEMPFECA");
        d.fecant = fecha("NFECANT");
        for (int i = 0; i < 5; ++i) d.disp[i] = rs.text(QStringLiteral("NDISP%1").arg(i + 1));
        nRecordset ad = kv::sql::abrir(QStringLiteral("SELECT * FROM [CATALOGO EMPLEADOS DATOS ADICIONALES] WHERE ANTRAB=?"),
                                       {qlonglong(d.ntrab)}, {kCredModulo, QStringLiteral("Reporte")});
        // Without a row here conAdicionales stays false and the address fields stay at their
        // defaults; the card is still printed.
        if (!ad.eof()) {
            d.conAdicionales = true;
            for (int i = 0; i < 5; ++i) d.abenn[i] = ad.text(QStringLiteral("ABENN%1").arg(i + 1));
            d.apob = ad.text(QStringLiteral("APOB"));
            d.acalle = ad.text(QStringLiteral("ACALLE"));
            d.numero = ad.text(QStringLiteral("Numero"));
            d.acol = ad.text(QStringLiteral("ACOL"));
            d.acodp = ad.text(QStringLiteral("ACODP"));
            d.municipio = ad.text(QStringLiteral("Municipio"));
            d.estado = int(ad.toLong(QStringLiteral("Estado")));
        }
        // Lets go of the additional-data recordset before registra runs its own statements.
        ad = nRecordset();
        // The log entry comes before the card joins the row, so no card reaches the interpreter
        // unlogged.
        if (!registra(d, o.motivo, incremento)) return Fallo;
        renglon.append(d);
        // With 3 cards per row and 7 employees, the interpreter is called here twice with 3 cards,
        // and the call after the loop prints the last one.
        if (renglon.size() >= plantilla.porRenglon) {
            interprete.imprimeRenglon(renglon);
            renglon.clear();
        }
        // Tested after the card was logged; leaving the loop here still lets the call below print
        // the cards waiting in the row.
        if (p.Cancelado()) break;
    }
    interprete.imprimeRenglon(renglon);
    p.TerminaReporte();
    // Only replacements get this extra entry; a run for several employees records 0 in place of a
    // single employee number.
    if (o.motivo == Reposicion)
        tBitacora().Grabar(Usuario().USER_ID, 16, 0, 0, 0, o.varias ? 0 : unico, 0);
    return Impreso;
}

} // namespace kv::personnel
