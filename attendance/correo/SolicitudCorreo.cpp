#include "attendance/correo/SolicitudCorreo.h"

#include "core/CeldaImport.h"
#include "core/Db.h"
#include "core/DiasSemana.h"
#include "core/MsgBox.h"
#include "core/RutinasAsistencia.h"
#include "core/Secrets.h"
#include "core/SqlEjecuta.h"
#include "core/XlsReader.h"
#include "core/XlsxEditor.h"
#include "core/XlsxReader.h"
#include "core/tCacheUsuarios.h"
#include "core/tSqlMake.h"
#include "engine/DescansosSql.h"
#include "engine/Turnos.h"

#include <QColor>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <cmath>

namespace SolicitudCorreo {

namespace {

const QString kSolModulo = QStringLiteral("UT_IMPORTARTURNOS");
const QString kSolCrLf = QStringLiteral("\r\n");
constexpr int kSolMaxFilas = 32000;
constexpr int kSolBlancosFin = 5;
constexpr int kSolMaxProblemas = 1000;
constexpr int kSolColumnasTitulo = 20;
constexpr int kSolFilaVaciaHasta = 10; // the result column is empty down to this row
constexpr int kSolMaxRegistro = 250;  // what the settings store keeps

// One sheet held in memory: a request is small, and the .xls answer needs every cell anyway.
struct SolHoja {
    QString nombre;
    QHash<quint64, QVariant> celdas;
    QHash<quint64, QString> problemas; // cells whose formula has no value known, and the line naming each
    static quint64 clave(int f, int c) { return (quint64(quint32(f)) << 32) | quint32(c); }
    QVariant valor(int f, int c) const { return celdas.value(clave(f, c)); }
    QString texto(int f, int c) const;
    // The line of the first of the row's columns (0 is none) whose formula has no value known.
    QString problema(int f, std::initializer_list<int> columnas) const
    {
        for (int c : columnas)
            if (c > 0 && problemas.contains(clave(f, c))) return problemas.value(clave(f, c));
        return {};
    }
};

struct SolLibro {
    bool xls = false;
    QList<SolHoja> hojas;
    QString error;
};

QString SolHoja::texto(int f, int c) const
{
    const QVariant v = valor(f, c);
    switch (v.metaType().id()) {
    case QMetaType::UnknownType: return {};
    case QMetaType::Double: {
        const double d = v.toDouble();
        if (std::fabs(d) < 1e15 && d == std::floor(d)) return QString::number(qint64(d));
        return QString::number(d, 'g', 15);
    }
    case QMetaType::QDate: return v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    case QMetaType::QDateTime: return v.toDateTime().toString(QStringLiteral("dd/MM/yyyy"));
    default: return v.toString();
    }
}

bool solLeerLibro(const QString& archivo, SolLibro& l)
{
    l = SolLibro{};
    if (!QFileInfo(archivo).isFile()) {
        l.error = QStringLiteral("No se encontró el archivo '%1'.").arg(archivo);
        return false;
    }
    if (XlsReader::isOleFile(archivo)) {
        XlsReader r;
        if (!r.open(archivo)) {
            l.error = r.error();
            return false;
        }
        l.xls = true;
        for (int i = 1; i <= r.sheetCount(); ++i) {
            SolHoja h;
            h.nombre = r.sheetNames().value(i - 1);
            // A sheet that cannot be read (a book refused for what its formulas cost) refuses the
            // book: its cells are never taken as empty.
            if (!r.selectSheet(i)) {
                l.error = r.error();
                return false;
            }
            for (int f = 1; f <= r.lastRow(); ++f)
                for (int c = 1; c <= r.lastColumn(); ++c) {
                    const QVariant v = r.value(f, c);
                    if (v.isValid()) h.celdas.insert(SolHoja::clave(f, c), v);
                    if (const QString p = r.problem(f, c); !p.isEmpty()) h.problemas.insert(SolHoja::clave(f, c), p);
                }
            l.hojas << h;
        }
        return true;
    }
    XlsxReader r;
    if (!r.open(archivo)) {
        l.error = r.error();
        return false;
    }
    for (int i = 1; i <= r.sheetCount(); ++i) {
        SolHoja h;
        h.nombre = r.sheetNames().value(i - 1);
        if (!r.selectSheet(i)) {
            l.error = r.error();
            return false;
        }
        if (r.lastRow() > 0)
            for (int f = r.firstRow(); f <= r.lastRow(); ++f)
                for (int c = r.firstColumn(); c <= r.lastColumn(); ++c) {
                    const QVariant v = r.value(f, c);
                    if (v.isValid()) h.celdas.insert(SolHoja::clave(f, c), v);
                    if (const QString p = r.problem(f, c); !p.isEmpty()) h.problemas.insert(SolHoja::clave(f, c), p);
                }
        l.hojas << h;
    }
    return true;
}

// An employee or shift number written as text ("123", "123.0"), as every import reads one: a
// text that is no number ("2 3", a name) is 0, no employee.
long solNumero(const QString& texto)
{
    double n = 0;
    if (!kv::CeldaImport::numeroDeTexto(texto, n) || std::fabs(n) >= 2147483648.0) return 0;
    return long(std::trunc(n));
}

// dd/mm/yyyy by positions; invalid when those positions make no date, or a day before 1900.
QDate solFecha(const QString& texto)
{
    const QString t = texto.trimmed();
    bool d = false, m = false, a = false;
    const int dia = t.mid(0, 2).toInt(&d), mes = t.mid(3, 2).toInt(&m), anio = t.mid(6, 4).toInt(&a);
    if (!d || !m || !a) return {};
    const QDate fecha(anio, mes, dia);
    return kv::CeldaImport::esDiaDeLibro(fecha) ? fecha : QDate();
}

// A date cell that holds something and yet no date (a 0 in a date cell, a word) is told, never
// taken for a row without a date.
bool solFechaMala(const SolHoja& h, int f)
{
    return !h.texto(f, 3).trimmed().isEmpty() && !solFecha(h.texto(f, 3)).isValid();
}

// A logical value, an error, or a number or day of the wrong kind where the employee or (for a
// schedule change) the day goes, named as such: never read as an employee 0, another employee
// (12.7 is neither 12 nor 13) or a day that is none. A date written as text is read by its
// characters; a word in the employee column is an employee that does not exist.
QString solRechazo(const SolHoja& h, int f, bool conDia)
{
    for (const auto& [col, espera] : {std::pair{1, kv::CeldaImport::EsperaEmpleado}, std::pair{conDia ? 3 : 0, kv::CeldaImport::EsperaDia}}) {
        const QVariant valor = col > 0 ? h.valor(f, col) : QVariant();
        if (col == 0 || (col == 1 ? kv::CeldaImport::esPalabra(valor) : kv::CeldaImport::esTexto(valor))) continue;
        if (const kv::CeldaImport c = kv::CeldaImport::leer(valor, espera, {h.nombre, f, col}); c.rechazada()) return c.rechazo;
    }
    return {};
}

struct SolColumnas {
    int encabezado = 0, horario = 0, descanso = 0, resultado = 0, supervisor = 0;
};

void solTitulos(const SolHoja& h, SolColumnas& k)
{
    for (int c = 1; c <= kSolColumnasTitulo; ++c) {
        const QString t = h.texto(k.encabezado, c).trimmed().toUpper();
        if (t == QLatin1String("HORARIO")) k.horario = c;
        else if (t == QLatin1String("SUPERVISOR")) k.supervisor = c;
        else if (t == QLatin1String("DESCANSO")) k.descanso = c;
        else if (t.isEmpty() && (k.horario || k.supervisor || k.descanso)) {
            bool vacia = true;
            for (int f = k.encabezado + 1; f <= kSolFilaVaciaHasta && vacia; ++f)
                vacia = h.texto(f, c).trimmed().isEmpty();
            if (vacia) {
                k.resultado = c;
                return;
            }
        }
    }
}

bool solExisteEmpleado(long empleado, QHash<long, bool>& cache, const kv::sql::Donde& donde)
{
    if (empleado <= 0) return false;
    auto it = cache.constFind(empleado);
    if (it != cache.constEnd()) return *it;
    const bool existe = kv::sql::escalar(QStringLiteral("SELECT NTRAB FROM [CATALOGO EMPLEADOS] WHERE NTRAB = ?"),
                                         {qlonglong(empleado)}, donde)
                            .isValid();
    cache.insert(empleado, existe);
    return existe;
}

// The rows of a request sheet, read down column A until kSolBlancosFin blank ones in a row or a
// word under the rows (a "Total" line, a signature: kv::FinDeDatos); rows above the "EMPLEADO"
// title are not data. `paso` runs on every row read, `titulo` on the title row, `dato` on each
// row below it with the cell as read; a false from `dato` ends the walk and is returned.
template <class Paso, class Titulo, class Dato>
bool solRecorreHoja(const SolHoja& h, Paso&& paso, Titulo&& titulo, Dato&& dato)
{
    bool enDatos = false;
    int blancos = 0;
    // A cell whose formula has no value known is something below a word, never an empty row.
    const auto clave = [&h](int f) { return h.problemas.contains(SolHoja::clave(f, 1)) ? QVariant(0) : h.valor(f, 1); };
    kv::FinDeDatos fin(clave, kSolMaxFilas, kSolBlancosFin);
    bool conDatos = false;
    for (int f = 1; f <= kSolMaxFilas; ++f) {
        paso(f);
        const QString a = h.texto(f, 1);
        // A formula whose value is not known is no blank: its row is read and its problem told.
        if (a.trimmed().isEmpty() && !h.problemas.contains(SolHoja::clave(f, 1))) {
            if (++blancos >= kSolBlancosFin) break;
            continue;
        }
        blancos = 0;
        if (!enDatos) {
            enDatos = a.trimmed().toUpper() == QLatin1String("EMPLEADO");
            if (enDatos) titulo(f);
            continue;
        }
        // Above the rows or among them a word is an employee that does not exist.
        const bool palabra = !h.problemas.contains(SolHoja::clave(f, 1)) && kv::CeldaImport::esPalabra(h.valor(f, 1));
        if (palabra && fin.palabraFinal(f, conDatos)) break;
        conDatos = conDatos || !palabra;
        if (!dato(f, a)) return false;
    }
    return true;
}

// An employee's rest days and shift from `fecha` on; naming a shift also makes the employee
// follow the shift's own rest days.
bool solGrabaCambioHorario(nConnection& c, long empleado, const QDate& fecha, const QString& mascara, long turno,
                           const kv::descansos::Firma& quien, const QString& rutina, bool mostrarErrores)
{
    kv::descansos::MovDescanso m;
    m.fini = fecha;
    m.dia = mascara;
    m.turnos = QString::number(turno);
    if (!kv::descansos::grabarMov(c, empleado, m, quien, kSolModulo, rutina)) return false;
    if (turno <= 0) return true;
    tSqlMake sm(&c);
    sm.Inicializa(QStringLiteral("CATALOGO EMPLEADOS"), tSqlMake::Update);
    sm.AddKey(QStringLiteral("NTRAB"), qlonglong(empleado));
    sm.Add(QStringLiteral("NTURNOEMPLEADO"), true, true, tSqlMake::Boolean);
    sm.Add(QStringLiteral("NDESCVARIABLE"), true, true, tSqlMake::Boolean);
    return sm.Execute(mostrarErrores) >= 0;
}

// A cell of the answer: its text and, for the marks, its fill and box.
struct SolMarca {
    QString texto;
    QColor relleno;
    bool caja = false;
};
using SolMarcas = QHash<int, QHash<quint64, SolMarca>>; // sheet index -> cell -> mark

QString solNombreRespuesta(const QString& archivo)
{
    const QFileInfo fi(archivo);
    QString destino = fi.dir().filePath(fi.completeBaseName() + QStringLiteral(".xlsx"));
    for (int n = 1; QFileInfo::exists(destino); ++n)
        destino = fi.dir().filePath(QStringLiteral("%1_%2.xlsx").arg(fi.completeBaseName()).arg(n));
    return destino;
}

// `avisos` takes what the workbook could not keep of the answer's texts.
bool solGuardarRespuesta(const QString& archivo, const SolLibro& libro, const SolMarcas& marcas, QString& respuesta,
                         QString& error, QStringList& avisos)
{
    respuesta = archivo;
    if (libro.xls) {
        // An .xls cannot be written back: the answer is the sender's book as an .xlsx beside it
        // (XlsReader::saveAsXlsx says what it keeps), marked as any .xlsx request is.
        respuesta = solNombreRespuesta(archivo);
        XlsReader r(archivo);
        if (!r.isOpen() || !r.saveAsXlsx(respuesta)) {
            error = r.error();
            return false;
        }
    }
    if (marcas.isEmpty()) return true;
    XlsxEditor ed(respuesta);
    bool ok = ed.isOpen();
    for (auto h = marcas.cbegin(); ok && h != marcas.cend(); ++h)
        for (auto m = h->cbegin(); ok && m != h->cend(); ++m) {
            const int f = int(m.key() >> 32), c = int(m.key() & 0xffffffffu);
            ok = ed.setCell(h.key() + 1, f, c, m->texto);
            if (ok && (m->relleno.isValid() || m->caja)) ok = ed.setStyle(h.key() + 1, f, c, m->relleno, m->caja);
        }
    if (ok) ok = ed.save();
    for (const QString& a : ed.notices()) avisos << QStringLiteral("       Revisar--> ") + a;
    if (!ok) {
        error = ed.error();
        if (libro.xls) QFile::remove(respuesta); // no half-made answer is left beside the request
    }
    return ok;
}

const QColor kSolAmarillo(255, 255, 0);
const QColor kSolCian(0, 255, 255);

} // namespace

// ---------------------------------------------------------------- mail settings

void DesglosaConfCorreo(const QString& valor, ConfCorreo& c)
{
    const QString v = valor.trimmed();
    if (v.isEmpty()) return;
    const QStringList f = v.split(QLatin1Char('|'));
    c.servidor = f.value(0).trimmed();
    c.usaSsl = f.value(1).trimmed().toInt();
    c.usuario = f.value(2);
    c.puerto = f.value(3).trimmed().toInt();
    c.contrasena = Secrets::fromStored(f.value(4));
    c.copias = f.value(5);
    if (f.size() > 6) c.modoPruebas = f.value(6).trimmed().toInt();
    if (f.size() > 7) c.autenticador = f.value(7).trimmed();
}

void DesglosaConfCorreo(ConfCorreo& c) { DesglosaConfCorreo(RutinasAsistencia::RegisterGet(QStringLiteral("CAMHOREMAIL")), c); }

QString textoConfCorreo(const ConfCorreo& c, QString* error)
{
    QString clave;
    if (!c.contrasena.isEmpty()) {
        clave = Secrets::seal(c.contrasena, error);
        if (clave.isEmpty()) return {};
    }
    return QStringList{c.servidor, QString::number(c.usaSsl), c.usuario, QString::number(c.puerto), clave, c.copias,
                       QString::number(c.modoPruebas), c.autenticador.trimmed()}
        .join(QLatin1Char('|'));
}

bool guardarConfCorreo(const ConfCorreo& c, QString* error)
{
    QString e;
    const QString t = textoConfCorreo(c, &e);
    if (t.isEmpty()) {
        if (error) *error = e;
        return false;
    }
    // The store cuts longer values, which would lose the copy list and mode silently.
    if (t.size() > kSolMaxRegistro) {
        if (error) *error = QStringLiteral("La configuración de correo no cabe en %1 caracteres; acorte la lista de copias.").arg(kSolMaxRegistro);
        return false;
    }
    return RutinasAsistencia::RegisterPut(QStringLiteral("CAMHOREMAIL"), t);
}

// ---------------------------------------------------------------- lists

QList<HorarioCorreo> parseHorarios(const QString& texto)
{
    QList<HorarioCorreo> l;
    for (const QString& e : texto.split(QLatin1Char('|'), Qt::SkipEmptyParts)) {
        if (e.trimmed().isEmpty()) continue;
        const QStringList f = e.split(QLatin1Char(','));
        HorarioCorreo h;
        h.codigo = f.value(0);
        h.clave = solNumero(f.value(1));
        if (f.size() > 2) h.descanso = f.value(2);
        l << h;
    }
    return l;
}

QString textoHorarios(const QList<HorarioCorreo>& lista)
{
    QStringList e;
    for (const HorarioCorreo& h : lista)
        if (!h.codigo.isEmpty()) e << h.codigo + QLatin1Char(',') + QString::number(h.clave) + QLatin1Char(',') + h.descanso;
    return e.join(QLatin1Char('|'));
}

QList<SupervisorCorreo> parseSupervisores(const QString& texto)
{
    QList<SupervisorCorreo> l;
    for (const QString& e : texto.split(QLatin1Char('|'), Qt::SkipEmptyParts)) {
        if (e.trimmed().isEmpty()) continue;
        const QStringList f = e.split(QLatin1Char(','));
        SupervisorCorreo s;
        s.clave = solNumero(f.value(0));
        s.nombre = f.value(1);
        s.correo = f.value(2);
        l << s;
    }
    return l;
}

QString textoSupervisores(const QList<SupervisorCorreo>& lista)
{
    QStringList e;
    for (const SupervisorCorreo& s : lista) {
        if (s.clave <= 0) break; // a row without key ends the list
        e << QString::number(s.clave) + QLatin1Char(',') + s.nombre + QLatin1Char(',') + s.correo;
    }
    return e.join(QLatin1Char('|'));
}

QList<HorarioCorreo> cargarHorarios()
{
    QList<HorarioCorreo> l = parseHorarios(RutinasAsistencia::RegisterGetMEMO(QStringLiteral("IMPTLIST")));
    QHash<long, QString> nombres;
    for (HorarioCorreo& h : l) {
        if (h.clave <= 0) continue;
        if (!nombres.contains(h.clave)) {
            Turnos::Turno t;
            nombres.insert(h.clave, Turnos::leer(int(h.clave), &t) ? t.nombre : QString());
        }
        h.descripcion = nombres.value(h.clave);
    }
    return l;
}

QList<SupervisorCorreo> cargarSupervisores()
{
    QList<SupervisorCorreo> l = parseSupervisores(RutinasAsistencia::RegisterGetMEMO(QStringLiteral("SUPLIST")));
    tCacheUsuarios usuarios;
    usuarios.Leer();
    for (SupervisorCorreo& s : l) s.nombre = usuarios.Buscar(s.clave) ? usuarios.Nombre : QString();
    return l;
}

long buscarHorario(const QList<HorarioCorreo>& l, const QString& codigo)
{
    const QString c = codigo.toUpper();
    for (const HorarioCorreo& h : l)
        if (h.codigo.toUpper() == c) return h.clave;
    return 0;
}

QString buscarCodigoHorario(const QList<HorarioCorreo>& l, long clave)
{
    for (const HorarioCorreo& h : l)
        if (h.clave == clave) return h.codigo;
    return {};
}

QString buscarDescansoHorario(const QList<HorarioCorreo>& l, long clave)
{
    for (const HorarioCorreo& h : l)
        if (h.clave == clave) return h.descanso;
    return {};
}

long buscarSupervisor(const QList<SupervisorCorreo>& l, const QString& correo)
{
    const QString c = correo.trimmed().toUpper();
    for (const SupervisorCorreo& s : l)
        if (s.correo.trimmed().toUpper() == c) return s.clave;
    return 0;
}

QString buscarNombreSupervisor(const QList<SupervisorCorreo>& l, long clave)
{
    for (const SupervisorCorreo& s : l)
        if (s.clave == clave) return s.nombre;
    return {};
}

// ---------------------------------------------------------------- rest days

int getNumeroDia(const QString& palabra)
{
    return kv::numeroDia(palabra);
}

QString nombresDiasDescanso(const QString& mascara)
{
    QStringList r;
    for (int i = 0; i < 7 && i < mascara.size(); ++i)
        if (mascara[i] == u'S') r << kv::diasSemana()[i];
    return r.join(QLatin1Char(','));
}

bool mascaraDescanso(const QString& texto, QString& mascara)
{
    mascara = QStringLiteral("NNNNNNN");
    const QStringList palabras = texto.split(QLatin1Char(','));
    for (const QString& p : palabras) {
        const int d = getNumeroDia(p.trimmed());
        if (d == 0) {
            mascara.clear();
            return false;
        }
        mascara[d - 1] = u'S';
    }
    return true;
}

// ---------------------------------------------------------------- what a run shows

void Salida::log(const QString& renglon)
{
    m_renglones << renglon;
    if (alRenglon) alRenglon(renglon);
}

void Salida::agregaMovto(const Movto& m)
{
    m_movtos << m;
    if (alMovto) alMovto(m);
}

void Salida::avance()
{
    ++m_avance;
    if (alAvance) alAvance(m_avance);
}

void Salida::limpiar()
{
    m_renglones.clear();
    m_movtos.clear();
    m_avance = 0;
}

// ---------------------------------------------------------------- one request workbook

bool Validar(const QString& archivo, bool interactivo, const QList<HorarioCorreo>& horarios, Validacion& v)
{
    v = Validacion{};
    // Interactive, every problem is told once the book is read, in one message.
    QStringList cajas;
    auto problema = [&](const QString& coleccion, const QString& caja) {
        if (interactivo) cajas << caja;
        else if (v.problemas.size() < kSolMaxProblemas) v.problemas << coleccion;
    };
    if (archivo.trimmed().isEmpty()) {
        if (interactivo) kv::MsgBox(QStringLiteral("No ha seleccionado el archivo a importar"), kv::vbInformation);
        else v.problemas << QStringLiteral("No ha seleccionado el archivo a importar");
        return false;
    }
    SolLibro libro;
    if (!solLeerLibro(archivo, libro)) {
        if (interactivo) kv::MsgBox(libro.error, kv::vbExclamation);
        else v.problemas << libro.error;
        return false;
    }
    const kv::sql::Donde donde(kSolModulo, QStringLiteral("Validar"), QString(), interactivo);
    QHash<long, bool> empleados;
    for (int i = 0; i < libro.hojas.size(); ++i) {
        const SolHoja& h = libro.hojas[i];
        SolColumnas k;
        // Each sheet counts its own blank rows: a sheet must not be skipped because the one
        // before it ended on blank rows.
        auto paso = [&](int f) { v.ultimaFila = std::max(v.ultimaFila, f); };
        auto titulo = [&](int f) {
            k.encabezado = f;
            solTitulos(h, k);
        };
        solRecorreHoja(h, paso, titulo, [&](int f, const QString& a) {
            const QString fila = QString::number(f);
            if (const QString p = h.problema(f, {1, 3, k.descanso ? 4 : 0, k.horario, k.supervisor}); !p.isEmpty()) {
                problema(QStringLiteral("Línea %1, La importación no se realizó: %2").arg(fila, p),
                         QStringLiteral("La importación no puede continuar: %1").arg(p) + kSolCrLf + QStringLiteral("Celda: ") + fila);
                return true;
            }
            // A logical value, an error, or a number or day of the wrong kind where the employee
            // or the day goes is named as such, not read as an employee 0 or a day that is none.
            // A date written as text is read by its characters below; a word in the employee
            // column is told below as an employee that does not exist, while a text that begins as
            // a number and is none ("2 3") is refused here by name.
            const bool cambioHorario = (i == 0 ? k.supervisor : v.colSupervisor.value(0)) == 0;
            if (const QString rechazo = solRechazo(h, f, cambioHorario); !rechazo.isEmpty()) {
                problema(QStringLiteral("Línea %1, La importación no se realizó: %2").arg(fila, rechazo),
                         QStringLiteral("La importación no puede continuar: %1").arg(rechazo) + kSolCrLf + QStringLiteral("Celda: ") + fila);
                return true;
            }
            if (k.horario) {
                const QString codigo = h.texto(f, k.horario).toUpper();
                // A row without a code changes rest days only; it names no unknown shift.
                if (!codigo.trimmed().isEmpty() && buscarHorario(horarios, codigo) == 0)
                    problema(QStringLiteral("Línea %1, La importación no se realizó, el horario %2 no está registrado, favor de verificar.").arg(fila, codigo),
                             QStringLiteral("La importación no puede continuar, el horario %1 no está registrado, favor de verificar.").arg(codigo)
                                 + kSolCrLf + QStringLiteral("Celda: ") + fila);
            }
            if (!solExisteEmpleado(solNumero(a), empleados, donde))
                problema(QStringLiteral("Línea %1, La importación no se realizó completamente, el trabajador %2 no está registrado, favor de verificar.").arg(fila, a),
                         QStringLiteral("La importación no puede continuar, el trabajador %1 no existe, favor de verificar.").arg(a) + kSolCrLf
                             + QStringLiteral("Celda: ") + fila);
            // A schedule change needs day names under "DESCANSO"; caught here so that the
            // import can skip the row instead of stopping half-way.
            if (cambioHorario && solFechaMala(h, f)) {
                const QString fecha = h.texto(f, 3).trimmed();
                problema(QStringLiteral("Línea %1, La importación no se realizó, la fecha %2 no es válida, favor de verificar.").arg(fila, fecha),
                         QStringLiteral("La importación no puede continuar, la fecha %1 no es válida, favor de verificar.").arg(fecha)
                             + kSolCrLf + QStringLiteral("Celda: ") + fila);
            }
            QString mascara;
            if (k.descanso && cambioHorario && !mascaraDescanso(h.texto(f, 4).trimmed().toUpper(), mascara)) {
                const QString dias = h.texto(f, 4).trimmed();
                problema(QStringLiteral("Línea %1, La importación no se realizó, los días de descanso '%2' no son válidos, favor de verificar.").arg(fila, dias),
                         QStringLiteral("La importación no puede continuar, los días de descanso '%1' no son válidos, favor de verificar.").arg(dias)
                             + kSolCrLf + QStringLiteral("Celda: ") + fila);
            }
            return true;
        });
        v.colHorario << k.horario;
        v.colDescanso << k.descanso;
        v.colResultado << k.resultado;
        v.colSupervisor << k.supervisor;
    }
    v.tipo = v.colSupervisor.value(0) > 0 ? kTipoSupervisor : kTipoCambioHorario;
    if (!cajas.isEmpty()) kv::MsgBox(kv::CeldaImport::primeras(cajas, 5, QStringLiteral("\n\n")), kv::vbExclamation);
    return true;
}

Importacion importarSolicitud(const QString& archivo, const Validacion& v, const QList<HorarioCorreo>& horarios,
                              const QList<SupervisorCorreo>& supervisores, long usuario, const QString& nombreUsuario,
                              Salida& salida, bool sinPantalla,
                              const std::function<bool(const Importacion&)>& antesDeConfirmar)
{
    Importacion r;
    SolLibro libro;
    if (!solLeerLibro(archivo, libro)) {
        r.error = libro.error;
        return r;
    }
    const kv::sql::Donde donde(kSolModulo, QStringLiteral("ProcesarCorreos"), QString(), !sinPantalla);
    nConnection& c = kv::cnn();
    const QDateTime hoy = QDate::currentDate().startOfDay();
    QList<Movto> movtos;
    QStringList avisos; // told once the rows are committed
    SolMarcas marcas;
    int actualizados = 0, observaciones = 0;
    QHash<long, bool> empleados;

    const bool ok = kv::inTransaction(c, [&]() -> bool {
        for (int i = 0; i < libro.hojas.size(); ++i) {
            const SolHoja& h = libro.hojas[i];
            const int colH = v.colHorario.value(i), colD = v.colDescanso.value(i), colR = v.colResultado.value(i),
                      colS = v.colSupervisor.value(i);
            auto marca = [&](int f, const QString& texto, const QColor& relleno = QColor(), bool caja = false) {
                marcas[i][SolHoja::clave(f, colR)] = SolMarca{texto, relleno, caja};
            };
            auto error = [&](int f, const QString& texto) {
                marca(f, texto, kSolAmarillo);
                ++observaciones;
            };
            // the two kinds of request: a schedule change, or a supervisor for each employee
            auto cambioHorario = [&](int f, long empleado, const QDate& fecha, const QString& codigo, long turno,
                                     QString mascara, bool descansoValido) -> bool {
                if (!descansoValido) {
                    if (colR) error(f, QStringLiteral("Error, los días de descanso no son válidos"));
                    return true;
                }
                // The check told the sender this row was not imported: its rest days alone are not
                // applied, and its answer says so instead of "Procesado".
                if (!codigo.isEmpty() && turno <= 0) {
                    if (colR) error(f, QStringLiteral("Error, el horario %1 no está registrado").arg(codigo));
                    return true;
                }
                if (empleado > 0 && fecha.isValid() && (turno > 0 || !mascara.isEmpty())) {
                    // What applied at the change date, for the movement grid.
                    QString maskAnt;
                    long turnoAnt = 0;
                    bool hayAnt = false;
                    nRecordset rs = kv::sql::abrir(c,
                                                   QStringLiteral("SELECT Mov_Dia, Mov_Turnos FROM [MOVIMIENTOS DESCANSOS] "
                                                                  "WHERE Mov_EmpCve = ? AND Mov_FIni <= ? ORDER BY Mov_FIni DESC"),
                                                   {qlonglong(empleado), fecha}, donde);
                    if (!rs.ok()) return false;
                    if (!rs.eof()) {
                        hayAnt = true;
                        maskAnt = rs.value(0).toString();
                        turnoAnt = solNumero(rs.value(1).toString());
                    }
                    const QString nombre = RutinasAsistencia::EmpleadoNombre(empleado);
                    auto movto = [&](const QString& tipo, const QString& anterior, const QString& nuevo) {
                        movtos << Movto{empleado, nombre, fecha, tipo, anterior, nuevo, nombreUsuario};
                    };
                    const QString porTurno = turno > 0 ? buscarDescansoHorario(horarios, turno) : QString();
                    if (turno > 0) {
                        movto(QStringLiteral("Cambio de Horario"), hayAnt ? buscarCodigoHorario(horarios, turnoAnt) : QString(),
                              buscarCodigoHorario(horarios, turno));
                        // The shift's own rest days win over the request's.
                        if (!porTurno.isEmpty()) {
                            mascara = porTurno;
                            movto(QString::fromUtf8("Cambio de día de desc"), nombresDiasDescanso(maskAnt), nombresDiasDescanso(mascara));
                        }
                    }
                    if ((turno <= 0 || porTurno.isEmpty()) && !mascara.isEmpty())
                        movto(QString::fromUtf8("Cambio de día de desc"), nombresDiasDescanso(maskAnt), nombresDiasDescanso(mascara));

                    if (!solGrabaCambioHorario(c, empleado, fecha, mascara, turno, {int(usuario), hoy}, QStringLiteral("ProcesarCorreos"),
                                               !sinPantalla))
                        return false;
                    ++actualizados;
                    if (turno <= 0)
                        avisos << QStringLiteral("       Revisar--> Línea %1, sin horario: solo se cambiaron los días de descanso.")
                                      .arg(f);
                    if (colR) marca(f, QStringLiteral("Procesado"));
                } else if (colR) {
                    if (turno <= 0 && mascara.isEmpty()) error(f, QStringLiteral("Error, no se encontró el horario indicado"));
                    if (empleado == 0) error(f, QStringLiteral("Error, no se encontró el trabajador indicado"));
                }
                return true;
            };
            auto asignaSupervisor = [&](int f, long empleado, long supervisor, long turno) -> bool {
                if (supervisor > 0 && empleado > 0) {
                    const QVariant anterior = kv::sql::escalar(c, QStringLiteral("SELECT NSUP1 FROM [CATALOGO EMPLEADOS] WHERE NTRAB = ?"),
                                                               {qlonglong(empleado)}, donde);
                    if (kv::sql::ejecutar(c, QStringLiteral("UPDATE [CATALOGO EMPLEADOS] SET NSUP1 = ? WHERE NTRAB = ?"),
                                          {qlonglong(supervisor), qlonglong(empleado)}, donde)
                        < 0)
                        return false;
                    ++actualizados;
                    if (colR && turno <= 0)
                        marca(f, QStringLiteral("Procesado, sup. actual: ") + buscarNombreSupervisor(supervisores, supervisor)
                                     + QStringLiteral(", anterior: ") + buscarNombreSupervisor(supervisores, anterior.toLongLong()));
                } else if (colR) {
                    if (supervisor == 0) error(f, QStringLiteral("Error, no se encontró el supervisor indicado."));
                    if (empleado == 0) error(f, QStringLiteral("Error, no se encontró el trabajador indicado"));
                }
                return true;
            };
            int encabezado = 0;
            const bool hojaOk = solRecorreHoja(
                h, [&](int) { salida.avance(); }, [&](int f) { encabezado = f; },
                [&](int f, const QString& a) {
                    if (const QString p = h.problema(f, {1, 3, colD ? 4 : 0, colH, colS}); !p.isEmpty()) {
                        if (colR) error(f, p);
                        return true;
                    }
                    // An employee no whole number names is none: its row is marked, never stored
                    // under another (a day that is none is marked below, as it always was).
                    if (const QString p = solRechazo(h, f, false); !p.isEmpty()) {
                        if (colR) error(f, p);
                        return true;
                    }
                    if (v.tipo == kTipoCambioHorario && solFechaMala(h, f)) {
                        if (colR) error(f, QStringLiteral("Error, la fecha no es válida"));
                        return true;
                    }
                    const QDate fecha = solFecha(h.texto(f, 3));
                    const QString codigo = colH ? h.texto(f, colH).trimmed() : QString();
                    const long supervisor = colS ? buscarSupervisor(supervisores, h.texto(f, colS).trimmed()) : 0;
                    const long turno = buscarHorario(horarios, codigo);
                    QString mascara;
                    bool descansoValido = true;
                    if (colD) descansoValido = mascaraDescanso(h.texto(f, 4).trimmed().toUpper(), mascara);
                    long empleado = solNumero(a);
                    if (!solExisteEmpleado(empleado, empleados, donde)) empleado = 0;
                    return v.tipo == kTipoCambioHorario ? cambioHorario(f, empleado, fecha, codigo, turno, mascara, descansoValido)
                                                        : asignaSupervisor(f, empleado, supervisor, turno);
                });
            if (!hojaOk) return false;
            if (colR && encabezado) marca(encabezado, QStringLiteral("Resultado"), kSolCian, true);
        }
        // The answer is written before the rows are committed: a workbook that cannot take
        // its results leaves the database as it was.
        if (!solGuardarRespuesta(archivo, libro, marcas, r.respuesta, r.error, avisos)) return false;
        r.desdeXls = libro.xls;
        r.actualizados = actualizados;
        r.observaciones = observaciones;
        return !antesDeConfirmar || antesDeConfirmar(r);
    });
    if (!ok) {
        if (r.error.isEmpty()) r.error = QStringLiteral("No se pudo importar el archivo '%1'.").arg(QFileInfo(archivo).fileName());
        r.respuesta.clear();
        r.actualizados = r.observaciones = 0;
        return r;
    }
    r.ok = true;
    for (const Movto& m : movtos) salida.agregaMovto(m);
    for (const QString& a : avisos) salida.log(a);
    return r;
}

// ---------------------------------------------------------------- the window's file import

QString mensajeImportacion(int agregados, int actualizados)
{
    const QString inicio = QStringLiteral("Importación finalizada ") + kSolCrLf;
    if (agregados > 0 && actualizados > 0)
        return inicio + QStringLiteral("registros agregados = %1").arg(agregados) + kSolCrLf
            + QStringLiteral("registros actualizados =%1").arg(actualizados);
    if (agregados > 0) return inicio + QStringLiteral("registros agregados = %1").arg(agregados);
    if (actualizados > 0) return inicio + QStringLiteral("registros actualizados = %1").arg(actualizados);
    return {};
}

ImportacionArchivo importarArchivo(const QString& archivo, const QList<HorarioCorreo>& horarios, long usuario, Salida& salida)
{
    ImportacionArchivo r;
    if (archivo.trimmed().isEmpty()) {
        r.error = QStringLiteral("No ha seleccionado el archivo a importar");
        return r;
    }
    SolLibro libro;
    if (!solLeerLibro(archivo, libro)) {
        r.error = libro.error;
        return r;
    }
    const kv::sql::Donde donde(kSolModulo, QStringLiteral("IMPORTAR"));
    nConnection& c = kv::cnn();
    const QDateTime hoy = QDate::currentDate().startOfDay();
    int agregados = 0, actualizados = 0;
    const bool ok = kv::inTransaction(c, [&]() -> bool {
        for (const SolHoja& h : libro.hojas) {
            const bool hojaOk = solRecorreHoja(h, [&](int) { salida.avance(); }, [](int) {}, [&](int f, const QString& a) {
                if (const QString p = h.problema(f, {1, 3, 4, 5}); !p.isEmpty()) {
                    r.error = p;
                    return false;
                }
                // No row is stored under another employee than the sheet names, nor under none: a
                // word among the rows is refused by name as a fraction is.
                const kv::CeldaImport emp = kv::CeldaImport::leer(h.valor(f, 1), kv::CeldaImport::EsperaEmpleado, {h.nombre, f, 1});
                if (emp.rechazada() || emp.numero < 1) {
                    r.error = emp.rechazada() ? emp.rechazo
                                              : QStringLiteral("El empleado '%1' de la línea %2 no es válido, favor de verificar.").arg(a.trimmed()).arg(f);
                    return false;
                }
                const QDate fecha = solFecha(h.texto(f, 3));
                const long turno = buscarHorario(horarios, h.texto(f, 5).trimmed());
                const QString dias = h.texto(f, 4).trimmed().toUpper();
                QString mascara;
                if (!mascaraDescanso(dias, mascara)) {
                    r.error = QStringLiteral("Los días de descanso '%1' de la línea %2 no son válidos, favor de verificar.")
                                  .arg(h.texto(f, 4).trimmed())
                                  .arg(f);
                    return false;
                }
                if (solFechaMala(h, f)) {
                    r.error = QStringLiteral("La fecha '%1' de la línea %2 no es válida, favor de verificar.").arg(h.texto(f, 3).trimmed()).arg(f);
                    return false;
                }
                const long empleado = long(emp.numero);
                if (!fecha.isValid()) return true; // no key to write under
                const QVariant existe = kv::sql::escalar(
                    c, QStringLiteral("SELECT Mov_EmpCve FROM [MOVIMIENTOS DESCANSOS] WHERE Mov_EmpCve = ? AND Mov_FIni = ?"),
                    {qlonglong(empleado), fecha}, donde);
                if (!solGrabaCambioHorario(c, empleado, fecha, mascara, turno, {int(usuario), hoy}, QStringLiteral("IMPORTAR"), true))
                    return false;
                ++(existe.isValid() ? actualizados : agregados);
                return true;
            });
            if (!hojaOk) return false;
        }
        return true;
    });
    if (!ok) {
        if (r.error.isEmpty()) r.error = QStringLiteral("No se pudo importar el archivo '%1'.").arg(QFileInfo(archivo).fileName());
        return r;
    }
    r.ok = true;
    r.agregados = agregados;
    r.actualizados = actualizados;
    return r;
}

} // namespace SolicitudCorreo
