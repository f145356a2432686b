/*
 * Reads, computes, saves, copies, deletes and prints the rows of [CATALOGO TURNOS]. A weekday
 * travels as one text of four pieces, which piezas takes apart and horario rebuilds, and its hours
 * are derived from that text by horasDia whenever a row is saved or corrected. leer fills a Turno;
 * columnas turns it back into column values for grabarColumnas, which grabar and copiarHorario
 * reach as well. borrar asks enUso first, so a shift that is still referenced keeps its row.
 */
#include "engine/Turnos.h"

#include "core/Db.h"
#include "core/DiasSemana.h"
#include "core/MsgBox.h"
#include "core/RutinasAsistencia.h"
#include "core/sPrinter.h"
#include "engine/DescansosSql.h"
#include "engine/cHorario.h"

#include <QRegularExpression>
#include <cmath>

namespace Turnos {

using kv::descansos::abrir;
using kv::descansos::ejecutar;

namespace {

const QString kModulo = QStringLiteral("VA_CATTUR");
// Monday first, because leer and columnas pair entry i with dias[i]; another order would read and
// save schedules under the wrong weekday.
const QStringList kColumnas{QStringLiteral("Lunes"),   QStringLiteral("Martes"), QStringLiteral("Miercoles"),
                            QStringLiteral("Jueves"),  QStringLiteral("Viernes"), QStringLiteral("Sabado"),
                            QStringLiteral("Domingo")};

qint16 hhmm(const QString& s)
{
    return qint16(cHorario::hhmmGuardado(s));
}

// Fraction of a day of a stored time.
double fraccion(const QString& s)
{
    const int t = cHorario::hhmmGuardado(s);
    // The HHMM number is split before dividing: 1330 gives 13 * 60 + 30 = 810 minutes, and 810 /
    // 1440 = 0.5625.
    return (t / 100 * 60 + t % 100) / 1440.0;
}

QString numeroTexto(double v, int decimales = 2)
{
    QString s = QString::number(v, 'f', decimales);
    // Trailing zeros go, so 8.00 becomes "8" and 7.50 becomes "7.5". The test for a point protects
    // whole numbers: with no decimals, "10" would otherwise shrink to "1".
    if (s.contains(QLatin1Char('.'))) s.remove(QRegularExpression(QStringLiteral("\\.?0+$")));
    return s == QLatin1String("-0") ? QStringLiteral("0") : s;
}

} // namespace

// Pads a short text and cuts a long one to exactly four pieces, so callers may index 0 to 3
// without a check: "0800|1700" gives those two times and two empty pieces.
QStringList piezas(const QString& texto)
{
    QStringList p = texto.split(QLatin1Char('|'));
    while (p.size() < 4) p << QString();
    return p.mid(0, 4);
}

QString horario(const QString& entrada, const QString& salida, const QString& salidaComida, const QString& regresoComida)
{
    return QStringList{entrada.trimmed(), salida.trimmed(), salidaComida.trimmed(), regresoComida.trimmed()}.join(QLatin1Char('|'));
}

double horasDia(const QString& texto, int minComida)
{
    const QStringList p = piezas(texto);
    // Pieces are stored as entry, exit, meal out, meal back, while this call takes them in the
    // order of the day, hence the indexes 0, 2, 3, 1.
    return RutinasAsistencia::FNredo2(
        RutinasAsistencia::getHorasXDia(hhmm(p[0]), hhmm(p[2]), hhmm(p[3]), hhmm(p[1]), qint16(minComida)));
}

QString horasxDia(const QStringList& dias, int minComida)
{
    QStringList h;
    for (int i = 0; i < 7; ++i) h << numeroTexto(horasDia(dias.value(i), minComida));
    return h.join(QLatin1Char(','));
}

double horasEntrada(const QString& texto, int n)
{
    return texto.split(QLatin1Char(',')).value(n).trimmed().toDouble();
}

QString horasPagoTexto(double horas)
{
    return numeroTexto(horas, 4);
}

QString formatoHora(const QString& pieza)
{
    if (pieza.trimmed().isEmpty()) return QString();
    const QString d = QStringLiteral("%1").arg(cHorario::hhmmGuardado(pieza), 4, 10, QLatin1Char('0'));
    return d.left(d.size() - 2) + QLatin1Char(':') + d.right(2);
}

QString horaEditable(const QString& pieza)
{
    bool leido = false;
    const int t = cHorario::hhmmGuardado(pieza, &leido);
    const int h = t / 100, m = t % 100;
    // Hour 24 is allowed just as 2400: 860 and 2430 give an empty text, while 2400 is kept. leido
    // also rejects a text that the parser could not read.
    if (!leido || t < 0 || m > 59 || h > 24 || (h == 24 && m != 0)) return QString();
    return QStringLiteral("%1").arg(t, 4, 10, QLatin1Char('0'));
}

QStringList horasEditables(const QStringList& pieza)
{
    QStringList out;
    // Each piece is checked alone first; the loop below then blanks whole pairs. Both raw pieces
    // of a pair must read 0, so an entry of 0000 with an exit of 0800 stays as a midnight start.
    for (int i = 0; i < 4; ++i) out << horaEditable(pieza.value(i));
    // as the evaluation reads a day: no entry and no exit is no schedule, no meal out and no meal
    // back is no meal
    for (int par : {0, 2})
        if (cHorario::hhmmGuardado(pieza.value(par)) == 0 && cHorario::hhmmGuardado(pieza.value(par + 1)) == 0)
            out[par] = out[par + 1] = QString();
    return out;
}

QString ToleranciaSegunda::texto() const
{
    auto b = [](bool v) { return v ? QStringLiteral("1") : QStringLiteral("0"); };
    // Writes all five fields, the four-separator case of leeToleranciaSegunda: 10 minutes, 2 times
    // and only the first flag set give "10|2|1|0|0".
    return QStringLiteral("%1|%2|").arg(minutos).arg(veces) + b(ignoraComida) + QLatin1Char('|') + b(incompletoInvalidas)
        + QLatin1Char('|') + b(sinRecuperacion);
}

// The number of separators tells which form the text has; with none, the defaults are returned
// even if the text holds a number.
ToleranciaSegunda leeToleranciaSegunda(const QString& texto)
{
    ToleranciaSegunda t;
    const int seps = int(texto.count(QLatin1Char('|')));
    if (seps == 0) return t;
    const QStringList p = texto.split(QLatin1Char('|'));
    auto car = [&](int sep) { // first character after separator number sep (1-based)
        int pos = -1;
        // Starts at -1 so that the first search begins at position 0. In "10|2|1|0|1", car(2)
        // stops at the second separator and reads the "1" after it.
        for (int i = 0; i < sep; ++i) pos = int(texto.indexOf(QLatin1Char('|'), pos + 1));
        return texto.mid(pos + 1, 1) == QStringLiteral("1");
    };
    // The last flag of a form is read from the end of the text: in "10|2|0|1" that is
    // incompletoInvalidas, in "10|2|1" it is ignoraComida.
    const bool ultimo = texto.right(1) == QStringLiteral("1");
    t.minutos = p.value(0).trimmed().toInt();
    t.veces = p.value(1).left(1).toInt();
    if (seps >= 4) {
        t.ignoraComida = car(2);
        t.incompletoInvalidas = car(3);
        t.sinRecuperacion = ultimo;
    } else if (seps == 3) {
        t.ignoraComida = car(2);
        t.incompletoInvalidas = ultimo;
    } else {
        t.ignoraComida = ultimo;
    }
    return t;
}

bool comidaValida(const QString& entrada, const QString& salida, const QString& valor, bool esRegreso,
                  const QString& salidaComida)
{
    const double ent = fraccion(entrada);
    double sal = fraccion(salida);
    // Night shifts run past 1: for 2200 to 0600 the entry is 0.9167 and the exit moves from 0.25
    // to 1.25. Equal hours count as a full day.
    if (sal <= ent) sal += 1;
    double v = fraccion(valor);
    if (!esRegreso) {
        // A time more than a day before the exit belongs after midnight. In that night shift, 0200
        // is 0.0833 and moves to 1.0833, which fits; 1200 is 0.5, only 0.75 before the exit, so it
        // stays and fails for lying before the entry.
        if (sal - v > 1) v += 1;
        return !(ent > v || sal < v);
    }
    double sc = fraccion(salidaComida);
    // The return is measured from the meal exit, not from the entry, and both times cross midnight
    // by the same test, so 2330 to 0030 passes in a 2200 to 0600 shift.
    if (sal - sc > 1) sc += 1;
    if (sal - v > 1) v += 1;
    return !(sc > v || sal < v);
}

// Returns false with *t untouched when the key has no row. A failed correction also returns false,
// but by then *t holds the shift.
bool leer(int clave, Turno* t, bool corregir, bool* corregido)
{
    if (corregido) *corregido = false;
    nRecordset rs = abrir(kv::cnn(), QStringLiteral("SELECT * FROM [CATALOGO TURNOS] WHERE Clave = ?"), {clave}, kModulo,
                          QStringLiteral("nBarra1_Leer"));
    if (rs.eof()) return false;
    Turno r;
    r.clave = clave;
    r.nombre = rs.text(QStringLiteral("Nombre"));
    r.tolerancia = int(rs.toLong(QStringLiteral("Tolerancia")));
    r.toleranciaComida = int(rs.toLong(QStringLiteral("ToleranciaComida")));
    for (int i = 0; i < 7; ++i) r.dias[i] = rs.text(kColumnas[i]);
    r.topeExtras = rs.toDouble(QStringLiteral("TopeExtras"));
    r.horasPago = rs.text(QStringLiteral("HorasPago"));
    r.chkComida = rs.text(QStringLiteral("ChkComida"));
    r.retComida = rs.toBool(QStringLiteral("RetComida"));
    r.entradaDomLunes = int(rs.toLong(QStringLiteral("EntradaDomLunes")));
    r.rangoDomLunes = rs.text(QStringLiteral("RangoDomLunes"));
    r.minComida = int(rs.toLong(QStringLiteral("MinComida")));
    r.turnoCambia = int(rs.toLong(QStringLiteral("TurnoCambia")));
    r.ultimaChecada = rs.toBool(QStringLiteral("UltimaChecada"));
    r.retardoAnticipado = rs.toBool(QStringLiteral("RetardoAnticipado"));
    r.retardoAnticipado2 = rs.toBool(QStringLiteral("RetardoAnticipado2"));
    r.retardoTolerancia = int(rs.toLong(QStringLiteral("RetardoTolerancia")));
    r.retardoTolerancia2 = int(rs.toLong(QStringLiteral("RetardoTolerancia2")));
    r.retardoMayor = int(rs.toLong(QStringLiteral("RetardoMayor")));
    r.tipoTurno = int(rs.toLong(QStringLiteral("TipoTurno")));
    r.toleranciaSegunda = rs.text(QStringLiteral("ToleranciaSegunda"));
    r.opcDias = rs.text(QStringLiteral("OPCDIAS"));
    r.entradaNextDay = int(rs.toLong(QStringLiteral("EntradaNextDay")));
    r.salidaNextDay = int(rs.toLong(QStringLiteral("SalidaNextDay")));
    const QString guardadas = rs.text(QStringLiteral("HorasxDia"));
    rs = nRecordset(); // the row is read: its statement ends before the correction below writes
    *t = r;
    if (corregir) {
        bool distinto = false;
        // Compared as numbers, so "8.00" and "8" agree; the 0.001 margin absorbs floating-point
        // noise and lies well below the 0.01 step of the rounded hours.
        for (int i = 0; i < 7; ++i)
            distinto = distinto || std::fabs(horasEntrada(guardadas, i) - horasDia(r.dias[i], r.minComida)) > 0.001;
        if (distinto) {
            if (ejecutar(kv::cnn(), QStringLiteral("UPDATE [CATALOGO TURNOS] SET HorasxDia = ? WHERE Clave = ?"),
                         {horasxDia(r.dias, r.minComida), clave}, kModulo, QStringLiteral("nBarra1_Leer"))
                < 0)
                return false;
            if (corregido) *corregido = true;
        }
    }
    return true;
}

int claveNueva()
{
    // COALESCE makes the first key 1 in an empty table. The number is not reserved until a row is
    // saved with it.
    return kv::cnn().scalar(QStringLiteral("SELECT COALESCE(MAX(Clave), 0) + 1 FROM [CATALOGO TURNOS]")).toInt();
}

namespace {

// Every column of a save with its value, in the order the catalogue window writes them.
QList<QPair<QString, QVariant>> columnas(const Turno& t, int usuario)
{
    QStringList dias;
    for (int i = 0; i < 7; ++i) {
        const QStringList p = piezas(t.dias.value(i));
        dias << horario(p[0], p[1], p[2], p[3]);
    }
    QStringList pago;
    for (int i = 0; i < 7; ++i) {
        const double h = horasEntrada(t.horasPago, i);
        // An entry above 0 is kept; a 0, negative, missing or unreadable one takes the hours of
        // its day. With "7.5,0" and 8-hour days the result is "7.5,8,8,8,8,8,8".
        pago << (h > 0 ? horasPagoTexto(h) : numeroTexto(horasDia(dias[i], t.minComida)));
    }
    auto texto = [](const QString& s) { return QString(s.isNull() ? QStringLiteral("") : s); };
    // RetardoTolerancia and RetardoTolerancia2 are written as 0 while their flag is off, so a full
    // save then discards the value held in the record.
    QList<QPair<QString, QVariant>> c{
        {QStringLiteral("Nombre"), texto(t.nombre)},
        {QStringLiteral("Tolerancia"), t.tolerancia},
        {QStringLiteral("ToleranciaComida"), t.toleranciaComida},
        {QStringLiteral("Actualizacion"), QDate::currentDate()},
        {QStringLiteral("Usuario"), usuario},
        {QStringLiteral("ChkComida"), t.chkComida.isEmpty() ? QStringLiteral("N") : t.chkComida},
        {QStringLiteral("TopeExtras"), t.topeExtras},
        {QStringLiteral("RetComida"), t.retComida},
        {QStringLiteral("EntradaDomLunes"), t.entradaDomLunes},
        {QStringLiteral("RangoDomLunes"), texto(t.rangoDomLunes)},
        {QStringLiteral("MinComida"), t.minComida},
        {QStringLiteral("TurnoCambia"), t.turnoCambia},
        {QStringLiteral("UltimaChecada"), t.ultimaChecada},
        {QStringLiteral("RetardoAnticipado"), t.retardoAnticipado},
        {QStringLiteral("RetardoAnticipado2"), t.retardoAnticipado2},
        {QStringLiteral("RetardoTolerancia"), t.retardoAnticipado ? t.retardoTolerancia : 0},
        {QStringLiteral("RetardoTolerancia2"), t.retardoAnticipado2 ? t.retardoTolerancia2 : 0},
        {QStringLiteral("RetardoMayor"), t.retardoMayor},
        {QStringLiteral("EntradaNextDay"), t.entradaNextDay},
        {QStringLiteral("SalidaNextDay"), t.salidaNextDay},
        {QStringLiteral("ToleranciaSegunda"), texto(t.toleranciaSegunda)},
    };
    for (int i = 0; i < 7; ++i) c.append({kColumnas[i], dias[i]});
    c.append({QStringLiteral("HorasPago"), pago.join(QLatin1Char(','))});
    // Computed from the rebuilt day texts saved above, so schedule and hours agree when both are
    // written.
    c.append({QStringLiteral("HorasxDia"), horasxDia(dias, t.minComida)});
    c.append({QStringLiteral("TipoTurno"), t.tipoTurno});
    c.append({QStringLiteral("OPCDIAS"), texto(t.opcDias)});
    return c;
}

} // namespace

bool grabar(const Turno& t, int usuario)
{
    if (t.clave < 1 || t.clave > 999) return false;
    // The row count chooses between insert and update; the empty column list makes an update write
    // everything.
    const bool existe = kv::cnn().scalar(QStringLiteral("SELECT COUNT(*) FROM [CATALOGO TURNOS] WHERE Clave = ?"), {t.clave}).toInt() > 0;
    return grabarColumnas(t, usuario, !existe, {});
}

bool grabarColumnas(const Turno& t, int usuario, bool inserta, const QStringList& soloColumnas)
{
    if (t.clave < 1 || t.clave > 999) return false;
    QStringList nombres;
    QVariantList valores;
    for (const auto& [columna, valor] : columnas(t, usuario)) {
        // The filter also covers Actualizacion, Usuario and HorasxDia: an update with named
        // columns stamps the row or refreshes its hours only if the caller names them. Inserts
        // ignore the list.
        if (!inserta && !soloColumnas.isEmpty() && !soloColumnas.contains(columna, Qt::CaseInsensitive)) continue;
        nombres << columna;
        valores << valor;
    }
    // nombres and valores grow in step, so each placeholder meets its value. Clave is bound first
    // in the INSERT but last in the UPDATE, where it fills the WHERE. Success means exactly one
    // row, so updating an absent key returns false.
    if (inserta)
        return ejecutar(kv::cnn(),
                        QStringLiteral("INSERT INTO [CATALOGO TURNOS] (Clave,") + nombres.join(QLatin1Char(',')) + QStringLiteral(") VALUES (?")
                            + QStringLiteral(",?").repeated(int(nombres.size())) + QLatin1Char(')'),
                        QVariantList{t.clave} + valores, kModulo, QStringLiteral("nBarra1_Grabar"))
            == 1;
    QStringList sets;
    for (const QString& n : nombres) sets << n + QStringLiteral(" = ?");
    return ejecutar(kv::cnn(),
                    QStringLiteral("UPDATE [CATALOGO TURNOS] SET ") + sets.join(QStringLiteral(", ")) + QStringLiteral(" WHERE Clave = ?"),
                    valores << t.clave, kModulo, QStringLiteral("nBarra1_Grabar"))
        == 1;
}

bool copiarHorario(int de, int a, int usuario)
{
    Turno origen, destino;
    // The whole destination is read because grabar writes every column. Its HorasPago entries
    // above 0 stay as they were; the others take the hours of the copied days.
    if (!leer(de, &origen) || !leer(a, &destino)) return false;
    destino.dias = origen.dias;
    return grabar(destino, usuario);
}

// Each count that is not zero adds a phrase, so the message gives all the reasons at once. *motivo
// is written only when the shift is in use.
bool enUso(int clave, QString* motivo)
{
    const QString n = QString::number(clave);
    const auto contar = [](const QString& sql, const QVariantList& params = {}) {
        return long(kv::cnn().scalar(sql, params).toLongLong());
    };
    const long emp = contar(QStringLiteral("SELECT COUNT(*) FROM [CATALOGO EMPLEADOS] WHERE NTURNO = ? OR NTURNO2 = ? OR NTURNO3 = ?"),
                           {clave, clave, clave});
    // A shift that names itself as its optional one does not block its own deletion.
    const long opc = contar(QStringLiteral("SELECT COUNT(*) FROM [CATALOGO TURNOS] WHERE TurnoCambia = ? AND Clave <> ?"), {clave, clave});
    // The bar closes the number and a comma or the start of the text opens it, so shift 5 matches
    // "5|" and ",5|" but not "15|".
    const long rol = contar(QStringLiteral("SELECT COUNT(*) FROM [CATALOGO DE ROLES] WHERE Rol_Turnos LIKE ? OR Rol_Turnos LIKE ?"),
                           {n + QStringLiteral("|%"), QStringLiteral("%,") + n + QStringLiteral("|%")});
    // Cost centres and positions name their shift or mark it as a candidate ("S" at the shift's position).
    const QString enMascara = QStringLiteral("SUBSTR(%2, ") + n + QStringLiteral(", 1) = 'S'");
    // The key itself is the position in the mask, counted from 1: shift 5 tests SUBSTR(CTURNOS, 5,
    // 1) = 'S'.
    const long cc = contar(QStringLiteral("SELECT COUNT(*) FROM [Catalogo Centros de Costos] WHERE IDTURNO = ? OR ")
                               + enMascara.arg(QStringLiteral("CTURNOS")) + QStringLiteral(" OR ")
                               + enMascara.arg(QStringLiteral("CTURNOS2")),
                           {clave});
    const long pto = contar(QStringLiteral("SELECT COUNT(*) FROM [CATALOGO PUESTOS] WHERE IDTURNO = ? OR ")
                                + enMascara.arg(QStringLiteral("PTURNOS")),
                            {clave});
    // Programmed shifts: the leading number of Mov_Turnos is the shift.
    long prog = 0;
    {
        nRecordset rs = kv::cnn().open(QStringLiteral("SELECT Mov_Turnos FROM [MOVIMIENTOS DESCANSOS] WHERE Mov_Turnos LIKE ?"),
                                       {QStringLiteral("%") + n + QStringLiteral("%")});
        // LIKE only narrows the rows, since 5 also finds 15. This expression decides: it skips
        // blanks, a plus sign and leading zeros, so "+005" counts for shift 5 and "15" does not.
        static const QRegularExpression inicio(QStringLiteral("^\\s*\\+?0*(\\d+)"));
        for (; !rs.eof(); rs.moveNext()) {
            const QRegularExpressionMatch m = inicio.match(rs.text(QStringLiteral("Mov_Turnos")));
            if (m.hasMatch() && m.captured(1) == n) ++prog;
        }
    }
    QStringList r;
    if (emp > 0) r << QStringLiteral("está asignado a %1 empleado(s)").arg(emp);
    if (opc > 0) r << QStringLiteral("es el turno opcional de %1 turno(s)").arg(opc);
    if (rol > 0) r << QStringLiteral("está en %1 rol(es) de descanso").arg(rol);
    if (cc > 0) r << QStringLiteral("está asignado a %1 centro(s) de costos").arg(cc);
    if (pto > 0) r << QStringLiteral("está asignado a %1 puesto(s)").arg(pto);
    if (prog > 0) r << QStringLiteral("está programado en %1 semana(s) de descanso").arg(prog);
    if (motivo && !r.isEmpty())
        *motivo = QStringLiteral("No se puede borrar el turno %1: ").arg(clave) + r.join(QStringLiteral(", ")) + QLatin1Char('.');
    return !r.isEmpty();
}

bool borrar(int clave)
{
    QString motivo;
    if (enUso(clave, &motivo)) {
        kv::MsgBox(motivo, kv::vbExclamation);
        return false;
    }
    // Zero rows deleted still counts as success, so a key that is already gone returns true.
    return ejecutar(kv::cnn(), QStringLiteral("DELETE FROM [CATALOGO TURNOS] WHERE Clave = ?"), {clave}, kModulo,
                    QStringLiteral("nBarra1_Baja"))
        >= 0;
}

void reporte(sPrinter& p, const QDate& hoy)
{
    QList<Turno> turnos;
    {
        nRecordset rs = abrir(kv::cnn(), QStringLiteral("SELECT Clave FROM [CATALOGO TURNOS] ORDER BY Clave"), {}, kModulo,
                              QStringLiteral("Reporte"));
        QList<int> claves;
        for (; !rs.eof(); rs.moveNext()) claves << int(rs.toLong(QStringLiteral("Clave")));
        // leer runs without correcting, so printing changes nothing in the catalogue; a shift that
        // cannot be read is left out.
        for (int c : claves) {
            Turno t;
            if (leer(c, &t)) turnos << t;
        }
    }
    p.IniciaReporte();
    p.Titulo(QStringLiteral("Reporte de Turnos al ") + RutinasAsistencia::Date2Str(hoy, 11));
    // The lines write their fields at fixed columns, so each heading goes over its field's column.
    p.AgregaEncabezadoEn(QStringLiteral("        |                           | T o l e r a n c i a || Tope"), {0, 0, 41, 0, 61});
    p.AgregaEncabezadoEn(QStringLiteral("Clave   |   Nombre                  | Entrada    | Comida | H.Ext  | D í a     | Entrada  | Salida   "
                                        "| Entrada  | Salida  "),
                         {1, 10, 41, 53, 60, 69, 81, 92, 103, 114});
    p.AnchosColumnas(QStringLiteral("15, 29, 11, 11, 9, 9, 9, 9, 9, 9"));
    for (const Turno& t : turnos) {
        // Checked between shifts, so one already begun prints its seven lines, and TerminaReporte
        // still runs after the break.
        if (p.Cancelado()) break;
        for (int i = 0; i < 7; ++i) {
            if (i == 0) {
                p.ImprimeNumero(t.clave, 3);
                p.Imprime(t.nombre, 26, 13);
                p.ImprimeNumero(t.tolerancia, 2, 0, false, false, 42);
                p.ImprimeNumero(t.toleranciaComida, 2, 0, false, false, 54);
                p.ImprimeNumero(t.topeExtras, 5, 2, false, false, 61);
            }
            p.Imprime(kv::diaSemana(i + 1), 11, 70);
            const QStringList pz = piezas(t.dias[i]);
            // Columns 82, 93, 104 and 115, each one past its heading at 81, 92, 103 and 114, so
            // headings and fields must be moved together.
            for (int k = 0; k < 4; ++k) p.Imprime(formatoHora(pz[k]), 9, 82 + 11 * k);
            p.SaltoLinea();
        }
        p.SaltoLinea(2);
        p.ImprimeRenglon(QString());
    }
    p.TerminaReporte();
}

} // namespace Turnos
