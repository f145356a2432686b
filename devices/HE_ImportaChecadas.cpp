#include "devices/HE_ImportaChecadas.h"

#include "controls/ArchivoPrivado.h"
#include "core/Db.h"
#include "core/MsgBox.h"
#include "core/RutinasAsistencia.h"
#include "core/Sql.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSaveFile>
#include <QSet>
#include <QTextStream>
#include <algorithm>
#include <vector>

namespace {
const QString kTituloImportaChecadas = QStringLiteral("Importación de checadas");

// Items of a text line: split at commas, leading blanks dropped, double quotes keep commas.
QStringList elementos(const QString& linea)
{
    QStringList out;
    // A line without commas or quotes (one record a line) is one item.
    if (!linea.contains(QLatin1Char(',')) && !linea.contains(QLatin1Char('"'))) {
        qsizetype i = 0;
        while (i < linea.size() && linea.at(i) == QLatin1Char(' ')) ++i;
        out << linea.mid(i);
        return out;
    }
    QString cur;
    bool comillas = false, empezado = false;
    for (QChar c : linea) {
        if (c == QLatin1Char('"')) {
            comillas = !comillas;
            empezado = true;
            continue;
        }
        if (c == QLatin1Char(',') && !comillas) {
            out << cur;
            cur.clear();
            empezado = false;
            continue;
        }
        if (!empezado && c == QLatin1Char(' ')) continue;
        empezado = true;
        cur += c;
    }
    out << cur;
    return out;
}

// A clock's time="…" id="…" line: read whole, as the clock wrote it, quotes and all.
bool esLineaTime(const QString& linea)
{
    return linea.trimmed().left(5).compare(QLatin1String("time="), Qt::CaseInsensitive) == 0;
}

// The 23-digit record of a punch read from a time= or a comma-separated line (for the customer
// export).
QString registroDe(long empleado, const QDateTime& t)
{
    return QString::number(empleado).rightJustified(8, QLatin1Char('0')) + t.toString(QStringLiteral("ddMMyyHHmmss"))
           + QStringLiteral("000");
}

// Why the export's record cannot hold a punch read from a line, or empty: eight digits of the
// employee, two of the year, which the export writes after "20".
QString fueraDelRegistro(long empleado, const QDateTime& t)
{
    if (empleado > 99999999) return QStringLiteral("número de empleado de más de 8 cifras, que el registro no admite");
    const int y = t.date().year();
    if (y < 2000 || y > 2099) return QStringLiteral("año %1 fuera de 2000 a 2099, que el registro no admite").arg(y);
    return QString();
}

// Punches placed per transaction in a bulk placement: committing each one cost most of an
// import's time, and another workstation waits at most this many.
constexpr size_t kImportaBloque = 500;

// Staged lines per transaction on SQLite (one write of the file per block instead of one per
// line), held and written several to a statement. Only this run's own rows go in: a block lost
// to a stop or a kill is staged again by importing the file again.
class ImportaEtapaBloque {
public:
    explicit ImportaEtapaBloque(clsChecadas& chk) : m_chk(chk)
    {
        m_chk.EtapaPorLotes(true);
        abre();
    }
    ~ImportaEtapaBloque() { cierra(); }
    // Writes the held lines and ends the open block (before the window gets its turn), then
    // starts the next one.
    void corta()
    {
        m_chk.VaciaEtapa();
        confirma();
        abre();
    }
    // Writes the held lines and ends the last block: nothing more is held.
    void cierra()
    {
        m_chk.EtapaPorLotes(false);
        confirma();
    }

private:
    void abre()
    {
        nConnection& c = kv::cnn();
        m_propia = c.provider() == nProviderSqlite && c.transactionDepth() == 0 && c.beginTrans();
    }
    void confirma()
    {
        if (m_propia && !kv::cnn().commitTrans())
            ManejaError(QStringLiteral("HE_IMPORTATXT"), QStringLiteral("nButton1_Click"), QStringLiteral("COMMIT"), true);
        m_propia = false;
    }
    clsChecadas& m_chk;
    bool m_propia = false;
};
} // namespace

void HE_ImportaChecadas::error(long linea, const QString& texto, Resultado& r, const QString& motivo)
{
    ++r.lineasMalas;
    const QString renglon = QStringLiteral("Línea ") + QString::number(linea) + QStringLiteral(": ") + motivo + QStringLiteral(": ") + texto.left(60);
    r.malas << renglon;
    Globales::AgregarComentario(renglon, m_log, 3);
}

HE_ImportaChecadas::Resultado HE_ImportaChecadas::importaTexto(const QString& archivo, bool reprocesar, const QDate& desde,
                                                              bool bioStar, bool soloExterno)
{
    Resultado r;
    m_reproceso = false;
    QFile f(archivo);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) {
        kv::MsgBox(QStringLiteral("Ocurrió un error al tratar de abrir el archivo de checadas, por favor verifique"),
                   kv::vbOKOnly, kTituloImportaChecadas);
        return r;
    }
    if (reprocesar && !soloExterno) {
        // Only the file's punches are placed again: what the raw log holds besides them stays off
        // the day rows, and the clerk is told so before anything is cleared.
        const QString pregunta = QStringLiteral("Se borrarán las checadas colocadas a partir del ")
                                 + desde.toString(QStringLiteral("dd/MM/yyyy"))
                                 + QStringLiteral(" de los empleados del archivo y se colocarán de nuevo sólo las checadas del "
                                                  "archivo; las que no estén en él no se volverán a colocar. ¿Desea continuar?");
        if (kv::MsgBox(pregunta, kv::vbYesNo | kv::vbQuestion | kv::vbDefaultButton2, kTituloImportaChecadas) != kv::vbYes) return r;
    }
    const bool csv = archivo.toUpper().endsWith(QLatin1String(".CSV"));
    m_chk.Inicializa(m_log, 1);
    const long comidasAntes = m_chk.ComidasRegistradas(); // meals are stored as they are read
    m_chk.m_bProcesando = true;
    QTextStream in(&f);
    long numero = 0;
    bool detenido = false;
    ImportaEtapaBloque etapa(m_chk);
    while (!in.atEnd()) {
        const QString linea = in.readLine();
        ++numero;
        if (numero % 500 == 0) etapa.corta(); // whatever the line holds (csv lines skip the rest)
        if (csv) {
            if (numero == 1 || linea.trimmed().isEmpty()) continue; // header
            // A line whose employee, day or times cannot be read whole is named, never placed
            // for another employee ("1 0" is no employee 10) or with a time left out. Read once,
            // staged as read.
            clsChecadas::LineaCsv l;
            if (!clsChecadas::leeLineaCsv(linea, bioStar, l)) {
                error(numero, linea, r, l.motivo);
            } else if (soloExterno) {
                // the export takes records: the line's punches as such, or the line named
                QString registros, motivo;
                for (const QDateTime& t : l.checadas) {
                    motivo = fueraDelRegistro(l.empleado, t);
                    if (!motivo.isEmpty()) break;
                    registros += registroDe(l.empleado, t);
                }
                if (!motivo.isEmpty()) error(numero, linea, r, motivo);
                else if (!registros.isEmpty()) m_chk.AgregarChecadas(registros, true, true, false, QDateTime(), bioStar);
            } else {
                m_chk.AgregarLeida(l, bioStar);
            }
            continue;
        }
        if (esLineaTime(linea)) {
            clsChecadas::Registro reg;
            if (!clsChecadas::leeLineaTime(linea, reg)) error(numero, linea.trimmed(), r, reg.motivo);
            else if (soloExterno && !fueraDelRegistro(reg.empleado, reg.t).isEmpty())
                error(numero, linea.trimmed(), r, fueraDelRegistro(reg.empleado, reg.t));
            else if (soloExterno) m_chk.AgregarChecadas(registroDe(reg.empleado, reg.t), true, true, false, QDateTime(), bioStar);
            else m_chk.AgregarLeido(reg, linea.trimmed());
        } else {
            for (const QString& item : elementos(linea)) {
                const QString t = item.trimmed();
                if (t.isEmpty()) continue;
                if (t.startsWith(QLatin1Char('['))) continue; // a bracketed title: the next item takes its place
                // Whole records of 23 ASCII digits, each with a time of the day; a record that is
                // none is named.
                if (t.size() % 23 != 0) {
                    error(numero, t, r);
                    continue;
                }
                QString buenos; // for the export: the records read, without the ones named
                for (qsizetype pos = 0; pos < t.size(); pos += 23) {
                    const QStringView texto = QStringView(t).mid(pos, 23);
                    clsChecadas::Registro reg;
                    if (!clsChecadas::leeRegistro(texto, reg)) error(numero, texto.toString(), r, reg.motivo);
                    else if (soloExterno && !fueraDelRegistro(reg.empleado, reg.t).isEmpty())
                        error(numero, texto.toString(), r, fueraDelRegistro(reg.empleado, reg.t));
                    else if (soloExterno) buenos += texto;
                    else m_chk.AgregarLeido(reg, texto);
                }
                if (soloExterno && !buenos.isEmpty()) m_chk.AgregarChecadas(buenos, true, true, false, QDateTime(), bioStar);
            }
        }
        if (alAvanzar && numero % 500 == 0 && !alAvanzar()) {
            detenido = true;
            break;
        }
    }
    etapa.cierra(); // the rows still held are written
    f.close();
    if (detenido) return r; // stopped while reading: nothing cleared, nothing placed
    if (soloExterno) {
        r.ok = true;
        return r;
    }
    Resultado c;
    if (reprocesar) {
        c = colocaReproceso(desde);
        if (!c.ok) return r;
    } else {
        c = coloca();
        if (!c.ok) return r;
    }
    r.ok = true;
    r.registros = c.registros;
    r.empleados = c.empleados;
    r.colocadas = c.colocadas;
    r.rechazos = c.rechazos;
    r.comidas = m_chk.ComidasRegistradas() - comidasAntes;
    Globales::AgregarComentario(QStringLiteral("   Registros procesados  -> ") + QString::number(r.registros), m_log, 0);
    totales(r);
    Globales::AgregarComentario(QString(), m_log, 0);
    return r;
}

long HE_ImportaChecadas::Resultado::rechazadas() const
{
    long n = 0;
    for (long c : rechazos) n += c;
    return n;
}

void HE_ImportaChecadas::cuenta(const Fila& f, bool reproceso, Resultado& r)
{
    if (!(f.emp > 0 && f.t.isValid())) {
        ++r.rechazos[QStringLiteral("Registro sin empleado o sin fecha válida")];
        return;
    }
    m_chk.Inserta_Checada(f.emp, f.t, false, f.es, f.cc, reproceso, false, true, false, 0);
    if (m_chk.UltimaColocada()) {
        ++r.colocadas;
        return;
    }
    const QString motivo = m_chk.UltimoRechazo();
    ++r.rechazos[motivo.isEmpty() ? QStringLiteral("Otro motivo (vea el registro de eventos)") : motivo];
}

void HE_ImportaChecadas::totales(const Resultado& r)
{
    if (r.lineasMalas > 0)
        Globales::AgregarComentario(QStringLiteral("   Líneas no válidas     -> ") + QString::number(r.lineasMalas), m_log, 3);
}

QString HE_ImportaChecadas::textoFinal(const Resultado& r)
{
    const auto lineas = [](long n) { return QString::number(n) + (n == 1 ? QStringLiteral(" línea") : QStringLiteral(" líneas")); };
    QString t = QStringLiteral("Proceso terminado.");
    t += QStringLiteral("\n\nChecadas colocadas: ") + QString::number(r.colocadas);
    t += QStringLiteral("\nChecadas rechazadas: ") + QString::number(r.rechazadas());
    for (auto it = r.rechazos.cbegin(); it != r.rechazos.cend(); ++it)
        t += QStringLiteral("\n   ") + it.key() + QStringLiteral(": ") + QString::number(it.value());
    // a canteen punch is stored as a meal, not placed: a file of meals says what it stored
    if (r.comidas > 0) t += QStringLiteral("\nComidas registradas: ") + QString::number(r.comidas);
    if (r.anteriores > 0)
        t += QStringLiteral("\n\n") + lineas(r.anteriores) + QStringLiteral(" con fecha anterior al ")
             + r.desde.toString(QStringLiteral("dd/MM/yyyy"))
             + (r.anteriores == 1 ? QStringLiteral(" se pasó por alto.") : QStringLiteral(" se pasaron por alto."));
    if (r.lineasMalas == 0) return t;
    t += QStringLiteral("\n\n") + lineas(r.lineasMalas)
         + (r.lineasMalas == 1 ? QStringLiteral(" no se importó") : QStringLiteral(" no se importaron"))
         + QStringLiteral(" por no ser un registro de checada válido:");
    const int muestra = 15;
    for (int i = 0; i < r.malas.size() && i < muestra; ++i) t += QLatin1Char('\n') + r.malas.at(i);
    if (r.malas.size() > muestra) t += QStringLiteral("\n… y ") + lineas(r.malas.size() - muestra) + QStringLiteral(" más.");
    return t;
}

long HE_ImportaChecadas::empleadoDe(long numero, bool porTarjeta)
{
    if (!porTarjeta) return numero;
    const QString sql = QStringLiteral("SELECT NTRAB FROM [CATALOGO EMPLEADOS] WHERE NNTAR = ?");
    for (;;) {
        nRecordset rs = kv::cnn().open(sql, {qint64(numero)});
        if (rs.ok()) return rs.eof() ? 0 : long(rs.toLong(QStringLiteral("NTRAB")));
        if (ManejaError(QStringLiteral("HE_IMPORTATXT"), QStringLiteral("nButton1_Click"), sql, true) != kv::vbRetry) return -1;
    }
}

HE_ImportaChecadas::Resultado HE_ImportaChecadas::colocaReproceso(const QDate& desde)
{
    // One transaction per employee: his punches placed from desde on are cleared and his staged
    // punches placed again, all or nothing, so a stopped or failed run leaves each employee as
    // he was or fully done, and another workstation waits at most one employee's placement.
    // Running the same file again gives the same rows: punches already logged on earlier days
    // are repeats, later ones are placed again over their own log rows.
    Resultado r;
    std::vector<Fila> filas;
    if (!leeEtapa(filas)) return r;
    const bool porTarjeta = m_chk.parametros().BATCH_CAM != 0;
    // The staged numbers are employee numbers, or card numbers when the company identifies
    // punches by card: grouped by the employee whose rows are cleared.
    std::vector<std::pair<long, std::vector<const Fila*>>> grupos;
    QHash<long, qsizetype> indice;
    QHash<long, long> empleados;
    for (const Fila& f : filas) {
        if (!empleados.contains(f.emp)) {
            const long e = empleadoDe(f.emp, porTarjeta);
            if (e < 0) return r;
            empleados.insert(f.emp, e);
        }
        const long e = empleados.value(f.emp);
        auto it = indice.find(e);
        if (it == indice.end()) {
            it = indice.insert(e, qsizetype(grupos.size()));
            grupos.push_back({e, {}});
        }
        grupos[size_t(*it)].second.push_back(&f);
    }
    m_chk.ReprocesoDesde(desde);
    m_reproceso = true;
    long anterior = -1;
    bool detenido = false;
    for (const auto& [e, suyas] : grupos) {
        const Resultado antes = r;
        const long previo = anterior;
        const bool hecho = kv::inTransaction(kv::cnn(), [&] {
            if (e > 0 && !limpiaDesde(e, desde)) return false;
            std::vector<std::pair<long, QDateTime>> bloque;
            for (const Fila* f : suyas) bloque.push_back({f->emp, f->t});
            m_chk.IniciaBloque(bloque);
            for (const Fila* f : suyas) {
                if (alAvanzar && !alAvanzar()) {
                    detenido = true; // stopped: not a finished placement
                    return false;
                }
                cuenta(*f, true, r);
                if (m_chk.BloqueFallido()) return false; // the employee goes back whole
                ++r.registros;
                if (f->emp != anterior) ++r.empleados;
                anterior = f->emp;
                if (alContar) alContar(r.registros, r.empleados);
            }
            return true;
        });
        m_chk.TerminaBloque();
        if (!hecho) {
            r = antes;
            anterior = previo;
            break;
        }
    }
    m_chk.ReprocesoDesde(QDate());
    m_reproceso = false;
    if (detenido || r.registros < long(filas.size())) return r;
    r.ok = true;
    return r;
}

bool HE_ImportaChecadas::limpiaDesde(long empleado, const QDate& desde)
{
    const QString upd = QStringLiteral("UPDATE [REGISTRO MOVIMIENTOS] SET REG_ENTRADA1 = 0, REG_SALIDA1 = 0, "
                                       "REG_ENTRADA2 = 0, REG_SALIDA2 = 0, REG_MODIFICADO = ? WHERE REG_EMPCVE = ? AND REG_FCH >= ?");
    if (kv::cnn().execute(upd, {Sql::fechaParam(QDateTime::currentDateTime()), qint64(empleado), Sql::fechaParam(desde)}) < 0) {
        ManejaError(QStringLiteral("HE_IMPORTATXT"), QStringLiteral("nButton1_Click"), upd, true);
        return false;
    }
    return true;
}

bool HE_ImportaChecadas::leeEtapa(std::vector<Fila>& filas)
{
    const QString sql = m_chk.sqlEtapa();
    nRecordset rs = kv::cnn().open(sql);
    if (!rs.ok()) {
        ManejaError(QStringLiteral("HE_IMPORTATXT"), QStringLiteral("nButton1_Click"), sql, true);
        return false;
    }
    // Read first: the placement runs its own statements on the connection.
    for (; !rs.eof(); rs.moveNext())
        filas.push_back({long(rs.toLong(QStringLiteral("EMPCVE"))), rs.toDateTime(QStringLiteral("CHECADA")),
                         int(rs.toLong(QStringLiteral("ENTRADASALIDA"))), rs.text(QStringLiteral("CCTODEPTO"))});
    return true;
}

HE_ImportaChecadas::Resultado HE_ImportaChecadas::coloca()
{
    // Placed in blocks, each one transaction and all or nothing: a stopped, failed or killed run
    // keeps the blocks it finished, and importing the file again places the rest (punches
    // already logged are repeats). On PostgreSQL a block holds one staged number, because each
    // punch locks its employee to the end of the transaction and blocks of several would take
    // those locks in no fixed order; on SQLite the write lock already serialises workstations.
    Resultado r;
    std::vector<Fila> filas;
    if (!leeEtapa(filas)) return r;
    const bool unNumero = kv::cnn().provider() == nProviderPostgres;
    long anterior = -1;
    for (size_t i = 0; i < filas.size();) {
        size_t fin = i;
        while (fin < filas.size() && fin - i < kImportaBloque && (!unNumero || filas[fin].emp == filas[i].emp)) ++fin;
        const Resultado antes = r;
        const long previo = anterior;
        bool detenido = false;
        const bool hecho = kv::inTransaction(kv::cnn(), [&] {
            std::vector<std::pair<long, QDateTime>> bloque;
            for (size_t k = i; k < fin; ++k) bloque.push_back({filas[k].emp, filas[k].t});
            m_chk.IniciaBloque(bloque);
            for (size_t k = i; k < fin; ++k) {
                if (alAvanzar && !alAvanzar()) {
                    detenido = true; // stopped: not a finished placement
                    return false;
                }
                const Fila& f = filas[k];
                cuenta(f, false, r);
                if (m_chk.BloqueFallido()) return false; // the block goes back whole
                ++r.registros;
                if (f.emp != anterior) ++r.empleados;
                anterior = f.emp;
                if (alContar) alContar(r.registros, r.empleados);
            }
            return true;
        });
        m_chk.TerminaBloque();
        if (!hecho) {
            if (!detenido) ManejaError(QStringLiteral("HE_IMPORTATXT"), QStringLiteral("nButton1_Click"), QStringLiteral("COMMIT"), true);
            r = antes;
            anterior = previo;
            return r;
        }
        i = fin;
    }
    r.ok = true;
    return r;
}

HE_ImportaChecadas::Resultado HE_ImportaChecadas::importaUSB(const QString& archivo, const QString& cctoDepto,
                                                            const QDate& desde, bool comedor, bool vorda)
{
    Resultado r;
    m_reproceso = false;
    m_chk.Inicializa(m_log, 1);
    QFile f(archivo);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) {
        kv::MsgBox(QStringLiteral("Ocurrió un error al tratar de abrir el archivo de checadas. Por favor verifique."), kv::vbOKOnly,
                   QStringLiteral("Importación de checadas en USB"));
        return r;
    }
    r.desde = desde;
    const long comidasAntes = m_chk.ComidasRegistradas(); // meals are stored as they are read
    const bool csv = archivo.toUpper().endsWith(QLatin1String(".CSV"));
    const QString cc = cctoDepto.left(25).trimmed();
    QTextStream in(&f);
    long numero = 0;
    m_chk.m_bProcesando = true;
    ImportaEtapaBloque etapa(m_chk);
    while (!in.atEnd()) {
        const QString linea = in.readLine();
        ++numero;
        if (numero % 500 == 0) etapa.corta(); // whatever the line holds (csv lines skip the rest)
        if (csv && numero == 1) continue;
        if (linea.trimmed().isEmpty()) continue;
        if (vorda) {
            // Read once and staged as read; a line that is not of the layout is named, never
            // placed for another employee ("1 0" is no employee 10) or at another time.
            clsChecadas::LineaCsv l;
            if (!csv) error(numero, linea, r, QStringLiteral("el formato especial se lee de archivos .csv"));
            else if (!clsChecadas::leeLineaVorda(linea, l)) error(numero, linea, r, l.motivo);
            else m_chk.AgregarLeida(l, false);
            continue;
        }
        switch (m_chk.AgregarChecadasUSB(linea, cc, desde.isValid() ? desde.startOfDay() : QDateTime(), comedor)) {
        case clsChecadas::LineaUSB::NoValida:
            error(numero, linea, r);
            break;
        case clsChecadas::LineaUSB::EmpleadoCero:
            error(numero, linea, r, QStringLiteral("número de empleado 0"));
            break;
        case clsChecadas::LineaUSB::Anterior:
            ++r.anteriores;
            break;
        case clsChecadas::LineaUSB::Vacia:
        case clsChecadas::LineaUSB::Tomada:
            break;
        }
        if (alAvanzar && numero % 500 == 0 && !alAvanzar()) break;
    }
    etapa.cierra(); // the rows still held are written
    f.close(); // closed at once, so the same file can be imported again
    const Resultado c = coloca();
    r.ok = c.ok;
    r.registros = c.registros;
    r.empleados = c.empleados;
    r.colocadas = c.colocadas;
    r.rechazos = c.rechazos;
    r.comidas = m_chk.ComidasRegistradas() - comidasAntes;
    totales(r);
    return r;
}

bool HE_ImportaChecadas::unirArchivos(const QString& carpeta, QString& nombre)
{
    nombre = QStringLiteral("UnionTotalChecadas-") + QDate::currentDate().toString(QStringLiteral("ddMMyy")) + QStringLiteral(".uni");
    QDir dir(carpeta);
    if (carpeta.trimmed().isEmpty() || !dir.exists()) {
        kv::MsgBox(QStringLiteral("La carpeta ") + carpeta + QStringLiteral(" no existe."), kv::vbExclamation,
                   QStringLiteral("Unir archivos"));
        return false;
    }
    QSaveFile out(dir.filePath(nombre));
    if (!kv::abrePrivado(out)) {
        kv::MsgBox(QStringLiteral("No se pudo crear el archivo ") + out.fileName() + QLatin1Char('.'), kv::vbExclamation,
                   QStringLiteral("Unir archivos"));
        return false;
    }
    const QStringList txt = dir.entryList({QStringLiteral("*.txt"), QStringLiteral("*.TXT")}, QDir::Files, QDir::Name);
    for (const QString& n : txt) {
        QFile in(dir.filePath(n));
        if (!in.open(QIODevice::ReadOnly)) continue;
        out.write(in.readAll());
    }
    if (!out.commit()) {
        kv::MsgBox(QStringLiteral("No se pudo crear el archivo ") + out.fileName() + QLatin1Char('.'), kv::vbExclamation,
                   QStringLiteral("Unir archivos"));
        return false;
    }
    return true;
}
