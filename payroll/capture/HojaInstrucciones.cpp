#include "payroll/capture/HojaInstrucciones.h"

#include "core/FiltroEmpleados.h"
#include "core/Globales.h"
#include "core/MsgBox.h"
#include "core/Sql.h"
#include "core/SqlEjecuta.h"
#include "core/CeldaImport.h"

#include <QDateTime>
#include <QFileInfo>
#include <cmath>
#include <limits>

namespace kv::payroll {

namespace {

constexpr int kHojaUltimaFila = 32000;
constexpr int kHojaHueco = 199;
constexpr int kHojaMalas = 100;

QString hojaSinBlancos(QString s)
{
    s.remove(QRegularExpression(QStringLiteral("\\s")));
    return s;
}

// Rounds as a whole-number variable takes a value (halves to even); false beyond the width.
bool hojaEntero(double v, qint64 limite, qint64& out)
{
    const double r = std::nearbyint(v);
    if (!std::isfinite(r) || r > double(limite) || r < -double(limite) - 1) return false;
    out = qint64(r);
    return true;
}

} // namespace

double LectorInstrucciones::numero(const QVariant& v)
{
    if (!v.isValid() || v.isNull()) return 0;
    const int t = v.typeId();
    if (t == QMetaType::Double || t == QMetaType::Int || t == QMetaType::LongLong || t == QMetaType::Float) return v.toDouble();
    // The number at the start of the text: blanks skipped anywhere, then sign, digits, one
    // decimal point and an exponent; the first other character ends it.
    const QString s = hojaSinBlancos(texto(v));
    int i = 0;
    QString n;
    if (i < s.size() && (s[i] == QLatin1Char('+') || s[i] == QLatin1Char('-'))) n += s[i++];
    bool digitos = false, punto = false;
    for (; i < s.size(); ++i) {
        if (s[i].isDigit() && s[i].unicode() < 128) {
            n += s[i];
            digitos = true;
        } else if (s[i] == QLatin1Char('.') && !punto) {
            n += s[i];
            punto = true;
        } else {
            break;
        }
    }
    if (!digitos) return 0;
    if (i < s.size() && QStringLiteral("eEdD").contains(s[i])) {
        QString e = QStringLiteral("e");
        int j = i + 1;
        if (j < s.size() && (s[j] == QLatin1Char('+') || s[j] == QLatin1Char('-'))) e += s[j++];
        const int inicio = j;
        while (j < s.size() && s[j].isDigit() && s[j].unicode() < 128) e += s[j++];
        if (j > inicio) n += e;
    }
    bool ok = false;
    const double d = n.toDouble(&ok);
    return ok && std::isfinite(d) ? d : 0;
}

QString LectorInstrucciones::texto(const QVariant& v) { return CeldaImport::comoTexto(v); }

CeldaImport LectorInstrucciones::celda(FuenteHoja& f, int fila, int columna, CeldaImport::Espera espera) const
{
    return CeldaImport::leer(f.valor(fila, columna), espera, {m_nombreHoja, fila, columna}, f.problema(fila, columna));
}

LectorInstrucciones::Codigo LectorInstrucciones::codigo(const QString& celda)
{
    Codigo c;
    const QString s = hojaSinBlancos(celda.toUpper());
    c.clave = (s == QLatin1String("CC") || s == QLatin1String("DP")) ? s : s.left(3);
    int i = 0;
    while (i < s.size() && !(s[i].isDigit() && s[i].unicode() < 128)) ++i;
    if (i >= s.size()) return c;
    const QString resto = s.mid(i);
    c.numero = numero(resto);
    c.u = resto.contains(QLatin1Char('U'));
    c.v = resto.contains(QLatin1Char('V'));
    return c;
}

bool LectorInstrucciones::falla(ResultadoHoja& r, const QString& texto)
{
    // A reading error stops the import where it stands; the workbook is not saved.
    Globales::raiseErr(Globales::ErrClass::Other, 13, texto);
    ManejaError(m_imp.modulo, QStringLiteral("IMPORTAR"), QString());
    r.fin = ResultadoHoja::Error;
    r.error = texto;
    return false;
}

ResultadoHoja LectorInstrucciones::leer(const QString& archivo, const QString& titulo)
{
    ResultadoHoja r;
    if (archivo.trimmed().isEmpty() || !QFileInfo(archivo).isFile()) {
        MsgBox(QStringLiteral("No se encontró archivo de Excel ") + archivo + QStringLiteral(". Corrija antes de continuar."),
               vbExclamation, QStringLiteral("Kronvale"));
        r.fin = ResultadoHoja::ArchivoFaltante;
        return r;
    }
    if (m_imp.estado) m_imp.estado(0, QStringLiteral("Cargando hoja de Excel"));
    AperturaHoja a = abrirFuenteHoja(archivo);
    if (a.contrasena) {
        MsgBox(QStringLiteral("La contraseña es incorrecta. Compruebe que la tecla BLOQ MAYÚS está desactivada y que escribió "
                              "correctamente las mayúsculas y minúsculas del texto."),
               vbInformation, QStringLiteral("Kronvale"));
        r.fin = ResultadoHoja::Contrasena;
        return r;
    }
    if (!a.fuente) return falla(r, a.error), r;
    if (!m_imp.soloPrueba) {
        // The book is read through once without writing: a cell refused on its last row stops
        // the import before its first row is stored, and a workbook that cannot take the marks
        // is never imported unmarked.
        ImportadorHoja prueba = m_imp;
        prueba.soloPrueba = true;
        prueba.estado = nullptr;
        const ResultadoHoja p = LectorInstrucciones(prueba).leer(*a.fuente, titulo);
        if (p.fin != ResultadoHoja::Terminada) return p;
        m_avisado = true;
        if (p.marcas > 0 && !a.fuente->escribible()) {
            MsgBox(QStringLiteral("El libro de Excel tiene renglones que deben marcarse en la columna INS y el formato .xls no se "
                                  "puede modificar. Guárdelo como libro .xlsx y vuelva a importarlo."),
                   vbExclamation, QStringLiteral("Kronvale"));
            r.fin = ResultadoHoja::Error;
            r.marcas = p.marcas;
            return r;
        }
    }
    return leer(*a.fuente, titulo);
}

ResultadoHoja LectorInstrucciones::leer(FuenteHoja& f, const QString& titulo)
{
    ResultadoHoja r;
    m_valores.clear();
    m_fec.fill(0), m_ini.fill(0), m_fin.fill(0), m_com.fill(0), m_ofi.fill(0), m_ser.fill(0);
    m_emp = m_rfc = m_ins = m_cc = m_dp = 0;
    m_leidas.clear();
    m_finDatos.reset();
    for (int h = 1; h <= f.hojas(); ++h) {
        if (!leerHoja(f, h, r)) break;
    }
    if (r.fin == ResultadoHoja::Error) return r;
    if (m_imp.estado) m_imp.estado(2, QStringLiteral("Registros importados ") + QString::number(r.escritos));
    if (r.hayIns && !m_imp.soloPrueba) {
        QString error;
        if (!f.guardar(error)) MsgBox(error, vbInformation, titulo);
    }
    return r;
}

bool LectorInstrucciones::leerHoja(FuenteHoja& f, int hoja, ResultadoHoja& r)
{
    m_hoja = hoja;
    m_nombreHoja = f.nombre(hoja);
    if (!f.seleccionar(hoja)) return falla(r, f.error()); // never read as an empty sheet
    if (m_imp.estado) m_imp.estado(0, QStringLiteral("Importando Hoja:") + f.nombre(hoja));
    m_datos = false;
    m_conEmpleados = false;
    m_finDatos.reset();
    m_hueco = 0;
    for (int k = 1; k <= kHojaUltimaFila; ++k) {
        // A formula whose value is not known is never read as an empty cell or a zero.
        if (const QString p = f.problema(k, 1); !p.isEmpty()) return falla(r, p);
        const QString primera = texto(f.valor(k, 1)).toUpper();
        if (m_imp.cancelado && m_imp.cancelado()) {
            r.fin = ResultadoHoja::Cancelada;
            return false;
        }
        const QString marca = hojaSinBlancos(primera);
        const bool marcador = marca.startsWith(QLatin1String("INICIOINSTRUCCIONES")) || marca.startsWith(QLatin1String("FININSTRUCCIONES"));
        if (m_datos && !renglon(f, k, marcador, r)) return false;
        if (marcador) {
            m_conEmpleados = false;
            m_finDatos.reset();
        }
        if (marca.startsWith(QLatin1String("INICIOINSTRUCCIONES"))) {
            if (const QStringList p = f.problemas(k); !p.isEmpty()) return falla(r, p.first());
            if (!instrucciones(f, k)) return falla(r, QStringLiteral("Número fuera de rango en la fila %1.").arg(k));
            r.hayIns = r.hayIns || m_ins > 0;
            m_datos = m_emp > 0 || m_rfc > 0;
            if (m_datos) {
                m_hueco = 0;
            } else if (!m_imp.soloPrueba) {
                MsgBox(QStringLiteral("Falta especificar el campo para identificar al empleado, use 'EMPLEADO' o 'RFC' para "
                                      "identificar al empleado. "),
                       vbInformation, QStringLiteral("Kronvale"));
            }
        }
        if (marca.startsWith(QLatin1String("FININSTRUCCIONES"))) {
            m_datos = false;
            m_hueco = 0;
        }
        if (m_hueco == kHojaHueco) break;
        ++m_hueco;
    }
    return true;
}

bool LectorInstrucciones::instrucciones(FuenteHoja& f, int fila)
{
    m_valores.clear();
    m_fec.fill(0), m_ser.fill(0), m_com.fill(0), m_ofi.fill(0);
    m_emp = 0;
    int malas = 0;
    for (int c = 1; malas < kHojaMalas; ++c) {
        const Codigo k = codigo(texto(f.valor(fila, c)));
        qint64 n = 0;
        if (!hojaEntero(k.numero, std::numeric_limits<qint32>::max(), n)) return false;
        const QString& q = k.clave;
        if (q == QLatin1String("EMP") || q == QLatin1String("RFC") || q == QLatin1String("INS")) {
            (q == QLatin1String("EMP") ? m_emp : q == QLatin1String("RFC") ? m_rfc : m_ins) = c;
            malas = 0;
        } else if (q == QLatin1String("CON") || q == QLatin1String("CAT")) {
            if (n >= 1 && n <= 300) {
                m_valores << Columna{q == QLatin1String("CAT"), int(n), k.u, k.v, c, texto(f.valor(fila, c)).trimmed()};
                malas = 0;
            }
        } else if (q == QLatin1String("CC") || q == QLatin1String("DP")) {
            (q == QLatin1String("CC") ? m_cc : m_dp) = c;
        } else if (q == QLatin1String("FEC") || q == QLatin1String("SER") || q == QLatin1String("COM") || q == QLatin1String("FOL") ||
                   q == QLatin1String("OFI") || (m_imp.iniFin && (q == QLatin1String("INI") || q == QLatin1String("FIN")))) {
            if (n >= 1 && n <= 299) {
                auto& col = q == QLatin1String("FEC") ? m_fec
                            : q == QLatin1String("SER") ? m_ser
                            : q == QLatin1String("OFI") ? m_ofi
                            : q == QLatin1String("INI") ? m_ini
                            : q == QLatin1String("FIN") ? m_fin
                                                        : m_com;
                col[n - 1] = c;
            }
        } else {
            ++malas;
        }
    }
    // The columns a data row is read from.
    m_leidas.clear();
    for (int c : {m_emp, m_rfc, m_ins, m_cc, m_dp}) m_leidas << c;
    for (const Columna& c : m_valores) m_leidas << c.columna;
    for (const auto* cols : {&m_fec, &m_ini, &m_fin, &m_com, &m_ofi}) m_leidas.append(QList<int>(cols->begin(), cols->end()));
    m_leidas.removeAll(0);
    return true;
}

void LectorInstrucciones::marcar(FuenteHoja& f, int fila, ResultadoHoja& r)
{
    if (m_ins <= 0 || !texto(f.valor(fila, m_ins)).trimmed().isEmpty()) return;
    if (m_imp.soloPrueba || f.escribir(fila, m_ins, QStringLiteral("N"))) ++r.marcas;
}

bool LectorInstrucciones::palabraFinal(FuenteHoja& f, int fila)
{
    if (!m_finDatos) {
        // The section ends at the next marker row, or with the gap that ends a sheet.
        int ultima = fila;
        while (ultima < kHojaUltimaFila) {
            const QString m = hojaSinBlancos(texto(f.valor(ultima + 1, 1)).toUpper());
            if (m.startsWith(QLatin1String("INICIOINSTRUCCIONES")) || m.startsWith(QLatin1String("FININSTRUCCIONES"))) break;
            ++ultima;
        }
        const int emp = m_emp;
        m_finDatos = std::make_unique<FinDeDatos>(
            [&f, emp](int k) { return f.problema(k, emp).isEmpty() ? f.valor(k, emp) : QVariant(0); }, ultima, kHojaHueco);
    }
    return m_finDatos->palabraFinal(fila, m_conEmpleados);
}

bool LectorInstrucciones::renglon(FuenteHoja& f, int fila, bool marcador, ResultadoHoja& r)
{
    for (int c : m_leidas)
        if (const QString p = f.problema(fila, c); !p.isEmpty()) return falla(r, p);
    double empleado = 0;
    if (m_emp > 0) {
        // A word in the employee column under the last employee (a "Total" line, a signature) or
        // on a marker row is a row of another kind; among the rows it is refused by name, never
        // passed over, and so is anything else that is no employee number: a logical value, an
        // error, a fraction, a text that begins as a number and is none ("2 3" is no 23).
        const QVariant v = f.valor(fila, m_emp);
        if (!CeldaImport::esPalabra(v) || (!marcador && !palabraFinal(f, fila))) {
            const CeldaImport c = celda(f, fila, m_emp, CeldaImport::EsperaEmpleado);
            if (c.rechazada()) return falla(r, c.rechazo);
            empleado = c.numero;
        }
    } else if (m_rfc > 0) {
        QString rfc = texto(f.valor(fila, m_rfc)).trimmed();
        rfc.remove(QLatin1Char('-'));
        rfc = hojaSinBlancos(rfc);
        if (!rfc.isEmpty()) {
            FiltroEmpleados filtro;
            const QString cond = filtro.condicion();
            QVariantList vals{rfc};
            vals << filtro.valores();
            const QVariant n = kv::sql::escalar(QStringLiteral("SELECT NTRAB FROM [CATALOGO EMPLEADOS] WHERE NRFC = ?") +
                                                    (cond.isEmpty() ? QString() : QStringLiteral(" AND (") + cond + QStringLiteral(")")) +
                                                    QStringLiteral(" ORDER BY NTRAB"),
                                                vals, kv::sql::Donde(m_imp.modulo, QStringLiteral("IMPORTAR")));
            if (n.isValid() && !n.isNull()) {
                empleado = n.toDouble();
            } else {
                if (!m_imp.soloPrueba && m_imp.rfcFaltante) m_imp.rfcFaltante(rfc);
                marcar(f, fila, r);
            }
        }
    }
    qint64 numeroEmp = 0;
    if (!hojaEntero(empleado, std::numeric_limits<qint32>::max(), numeroEmp))
        return falla(r, QStringLiteral("Número de empleado fuera de rango en la fila %1.").arg(fila));
    for (int col : {m_cc, m_dp}) {
        if (col <= 0) continue;
        const CeldaImport c = celda(f, fila, col, CeldaImport::EsperaNumero);
        if (c.rechazada()) return falla(r, c.rechazo);
        qint64 descartado = 0;
        if (!hojaEntero(c.numero, 32767, descartado)) return falla(r, QStringLiteral("Número fuera de rango en la fila %1.").arg(fila));
    }
    if (numeroEmp < 1) return true;
    m_hueco = 0;
    m_conEmpleados = true;
    FiltroEmpleados filtro;
    filtro.setEmpleado(long(numeroEmp));
    const QVariant existe = kv::sql::escalar(QStringLiteral("SELECT NTRAB FROM [CATALOGO EMPLEADOS]") + filtro.where(), filtro.valores(),
                                             kv::sql::Donde(m_imp.modulo, QStringLiteral("IMPORTAR")));
    if (!existe.isValid() || existe.isNull()) {
        if (!m_imp.soloPrueba && m_imp.empleadoFaltante) m_imp.empleadoFaltante(long(numeroEmp));
        marcar(f, fila, r);
        return true;
    }
    if (m_imp.estado)
        m_imp.estado(1, QStringLiteral("Importando renglón   ") + QString::number(fila) + QStringLiteral("        Empleado ") +
                            QString::number(numeroEmp));

    RenglonHoja d;
    d.hoja = m_hoja;
    d.fila = fila;
    d.empleado = long(numeroEmp);
    for (ValorConcepto& v : d.conceptos) v.fecha = v.fechaFin = QDate(1899, 12, 30);
    for (const Columna& c : m_valores) {
        const CeldaImport valor = celda(f, fila, c.columna, CeldaImport::EsperaNumero);
        if (valor.rechazada()) return falla(r, valor.rechazo);
        const double x = valor.numero;
        if (x == 0) continue;
        if (c.categoria) {
            // Category sums are read and kept by no importer; only the warning remains, shown by
            // the first read of the book: a box never waits while the writing read holds the company.
            if (c.unidades && c.v && !m_avisado)
                MsgBox(QStringLiteral("No se están evaluando las unidades de categorías."), vbExclamation, QStringLiteral("Kronvale"));
            continue;
        }
        ValorConcepto& v = d.conceptos[c.numero];
        (c.unidades ? v.unidades : v.importe) += x;
        if (!c.unidades && !r.importes.contains(c.codigo)) r.importes << c.codigo;
        if (c.numero > 299) continue;
        const int i = c.numero - 1;
        int colFecha = m_fec[i];
        if (m_imp.iniFin && m_ini[i] > 0) colFecha = m_ini[i];
        for (const auto& [columna, dia] : {std::pair{colFecha, &v.fecha}, std::pair{m_imp.iniFin ? m_fin[i] : 0, &v.fechaFin}}) {
            if (columna <= 0) continue;
            const CeldaImport d = celda(f, fila, columna, CeldaImport::EsperaDia);
            if (d.rechazada()) return falla(r, d.rechazo);
            if (d.clase == CeldaImport::Dia) *dia = d.dia;
        }
        // A comment or a document is a text: an error value there is refused, never stored.
        for (const auto& [columna, destino] : {std::pair{m_com[i], &v.comentario}, std::pair{m_ofi[i], &v.documento}}) {
            if (columna <= 0) continue;
            const CeldaImport t = celda(f, fila, columna, CeldaImport::EsperaTexto);
            if (t.rechazada()) return falla(r, t.rechazo);
            *destino = t.texto;
        }
    }
    if (m_ins > 0 && texto(f.valor(fila, m_ins)).trimmed().toUpper().startsWith(QLatin1Char('S'))) return true;
    if (m_imp.soloPrueba || !m_imp.escribir) return true;
    if (m_imp.escribir(d)) {
        ++r.escritos;
    } else {
        ++r.fallidos;
        r.filasFallidas << fila;
        r.hojasFallidas << f.nombre(m_hoja);
    }
    if (m_imp.estado) m_imp.estado(2, QStringLiteral("Registros importados ") + QString::number(r.escritos));
    return true;
}

} // namespace kv::payroll
