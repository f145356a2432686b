#include "maintenance/SeleccionesGuardadas.h"

#include "core/FiltroEmpleados.h"
#include "core/Schema.h"
#include "core/SqlEjecuta.h"
#include "core/tUsuarios.h"
#include "engine/PeriodosBloqueo.h"
#include "maintenance/UnaVez.h"
#include "payroll/prenomina/IncidenciasPrenomina.h"
#include "payroll/prenomina/PagarDias.h"

#include <QHash>
#include <QRegularExpression>

#include <cmath>
#include <functional>
#include <optional>

namespace kv::maintenance {

namespace {

const QString kSelecciones = QStringLiteral("SELECCIONES");
constexpr qsizetype kLargoGuardado = 255; // the columns every one of these texts is kept in
constexpr double kMayor = 2147483647.0;   // the 32-bit numbers the selections are matched against

sql::Donde dondeSel()
{
    return sql::Donde(QStringLiteral("Empresas"), QStringLiteral("AsientaSelecciones"));
}

// The text that holds, in the form the boxes read, the whole numbers an earlier version found in
// a stored text: blanks and apostrophes taken out, empty items passed over, each item a number or
// two numbers joined by a dash (either way round, a missing second one read as 0), numbers with
// decimals compared as numbers. Nothing when an item is anything else, or when no item held a
// whole number (the text held nothing that can be written).
std::optional<QString> comoAntes(const QString& guardado)
{
    static const QRegularExpression numero(QStringLiteral("^-?[0-9]+(\\.[0-9]+)?$"));
    QString sel = guardado;
    sel.remove(QLatin1Char(' '));
    sel.remove(QLatin1Char('\''));
    QStringList items;
    for (const QString& item : sel.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const qsizetype guion = item.indexOf(QLatin1Char('-'), 1);
        const QString lo = guion > 0 ? item.left(guion) : item;
        const QString hi = guion > 0 ? item.mid(guion + 1) : QString();
        if (!numero.match(lo).hasMatch() || (!hi.isEmpty() && !numero.match(hi).hasMatch())) return std::nullopt;
        double de = lo.toDouble(), a = guion > 0 ? hi.toDouble() : de;
        if (de > a) std::swap(de, a);
        // Only whole numbers from 0 on are ever looked up.
        de = std::max(std::ceil(de), 0.0);
        a = std::min(std::floor(a), kMayor);
        if (de > a) continue;
        items << (guion > 0 ? QString::number(qint64(de)) + QLatin1Char('-') + QString::number(qint64(a)) : QString::number(qint64(de)));
    }
    const QString texto = items.join(QLatin1Char(','));
    if (items.isEmpty() || texto.size() > kLargoGuardado || !FiltroEmpleados::textoValido(texto)) return std::nullopt;
    return texto;
}

// One stored selection: what a message calls it, its text, and how a new text is written.
struct Guardada {
    QString nombre;
    QString texto;
    std::function<bool(const QString&)> escribe;
};

// The bound markers of an IN list of n values.
QString marcas(qsizetype n)
{
    return QStringList(n, QStringLiteral("?")).join(QLatin1Char(','));
}

// Every stored selection; false when a read failed (the reporter already told).
bool guardadas(nConnection& c, QList<Guardada>& out)
{
    const auto& cat = schema::catalogue();
    if (cat.tableExists(c, QStringLiteral("REGISTRO"))) {
        QVariantList claves;
        for (int i = 0; i < PeriodosBloqueo::kFiltros; ++i) claves << PeriodosBloqueo::claveFiltro(i);
        nRecordset rs = sql::abrir(c,
                                   QStringLiteral("SELECT CLAVE, VALOR FROM REGISTRO WHERE USUARIO = 0 AND (CLAVE IN (") + marcas(claves.size())
                                       + QStringLiteral(") OR UPPER(CLAVE) LIKE '%EMPNOMIS%' OR UPPER(CLAVE) LIKE '%EMPNOMIF%') ORDER BY CLAVE"),
                                   claves, dondeSel());
        if (!rs.ok()) return false;
        for (; !rs.eof(); rs.moveNext()) {
            const QString clave = rs.text(QStringLiteral("CLAVE"));
            const qsizetype filtro = claves.indexOf(clave);
            const QString nombre = filtro >= 0 ? PeriodosBloqueo::nombreFiltro(int(filtro)) : payroll::nombreNominasEmpresa(clave);
            out.append({nombre, rs.text(QStringLiteral("VALOR")), [&c, clave](const QString& t) {
                            return sql::ejecutar(c, QStringLiteral("UPDATE REGISTRO SET VALOR = ? WHERE USUARIO = 0 AND CLAVE = ?"), {t, clave},
                                                 dondeSel())
                                   >= 0;
                        }});
        }
    }
    if (cat.tableExists(c, QStringLiteral("Configuracion de Empresa"))) {
        QVariantList ids;
        for (int i = 0; i < payroll::FiltroSinAutorizacion::kAjustes; ++i) ids << payroll::FiltroSinAutorizacion::clave(i);
        // One read for all of them, told in the order of their readers.
        nRecordset rs = sql::abrir(c,
                                   QStringLiteral("SELECT ID, VALOR FROM [Configuracion de Empresa] WHERE ID IN (") + marcas(ids.size())
                                       + QLatin1Char(')'),
                                   ids, dondeSel());
        if (!rs.ok()) return false;
        QHash<QString, QString> valores;
        for (; !rs.eof(); rs.moveNext()) valores.insert(rs.text(QStringLiteral("ID")), rs.text(QStringLiteral("VALOR")));
        for (int i = 0; i < ids.size(); ++i) {
            const QString id = ids[i].toString();
            if (!valores.contains(id)) continue;
            out.append({payroll::FiltroSinAutorizacion::nombre(i), valores.value(id), [&c, id](const QString& t) {
                            return sql::ejecutar(c, QStringLiteral("UPDATE [Configuracion de Empresa] SET VALOR = ? WHERE ID = ?"), {t, id},
                                                 dondeSel())
                                   >= 0;
                        }});
        }
    }
    if (cat.tableExists(c, QStringLiteral("USUARIOS DERECHOS"))) {
        nRecordset rs = sql::abrir(c, QStringLiteral("SELECT USUARIO_ID, NOMBRE, NOMINA_FILTRO, PERMISO_FILTRO FROM [USUARIOS DERECHOS] ORDER BY USUARIO_ID"),
                                   {}, dondeSel());
        if (!rs.ok()) return false;
        for (; !rs.eof(); rs.moveNext()) {
            const int id = int(rs.toLong(QStringLiteral("USUARIO_ID")));
            for (const tUsuarios::Filtro f : {tUsuarios::FiltroNominas, tUsuarios::FiltroPermisos}) {
                const QString columna = QString::fromLatin1(tUsuarios::columnaFiltro(f));
                out.append({tUsuarios::nombreFiltro(f, id, rs.text(QStringLiteral("NOMBRE"))), rs.text(columna), [&c, id, columna](const QString& t) {
                                return sql::ejecutar(c, QStringLiteral("UPDATE [USUARIOS DERECHOS] SET ") + columna + QStringLiteral(" = ? WHERE USUARIO_ID = ?"),
                                                     {t, id}, dondeSel())
                                       >= 0;
                            }});
            }
        }
    }
    return true;
}

} // namespace

QStringList AsientaSelecciones(nConnection& c)
{
    return UnaVezAlAbrir(c, kSelecciones, QStringLiteral("Selecciones guardadas por una versión anterior, revisadas el "), dondeSel(),
                         [&](QStringList& lineas) {
                             QList<Guardada> todas;
                             if (!guardadas(c, todas)) return false;
                             for (const Guardada& g : std::as_const(todas)) {
                                 const QString t = g.texto.trimmed();
                                 if (FiltroEmpleados::textoValido(t)) continue;
                                 if (const std::optional<QString> nuevo = comoAntes(t)) {
                                     if (!g.escribe(*nuevo)) return false;
                                     lineas << g.nombre + QStringLiteral(": \"") + t + QStringLiteral("\" se guarda ahora como \"") + *nuevo
                                                   + QStringLiteral("\", con los números que ya leía.");
                                 } else {
                                     lineas << g.nombre + QStringLiteral(": \"") + t
                                                   + QStringLiteral("\" no es una selección y quedó como estaba; corríjalo, mientras tanto se avisa "
                                                                    "donde se lee.");
                                 }
                             }
                             return true;
                         });
}

} // namespace kv::maintenance
