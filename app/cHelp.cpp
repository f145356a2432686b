/*
 * Keeps the help texts of the screens in a hash and shows one screen at a time. The constructor
 * fills it through Cargar from the built-in resource and then asks Help for screen 0; later calls
 * to Help swap the page when the screen changes and hand back the text of one entry.
 */
#include "app/cHelp.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

cHelp::cHelp(QWidget* parent) : QTextBrowser(parent)
{
    setObjectName(QStringLiteral("cHelp"));
    setOpenExternalLinks(false);
    QFile f(QStringLiteral(":/ayuda/ayuda.json"));
    if (f.open(QIODevice::ReadOnly)) Cargar(f.readAll());
    Help(0, 0);
}

bool cHelp::Cargar(const QByteArray& json)
{
    QJsonParseError err;
    const QJsonDocument doc = QJsonDocument::fromJson(json, &err);
    if (err.error != QJsonParseError::NoError || !doc.isObject()) return false;
    // Filled aside and assigned only at the end, so a document that fails to parse leaves the old
    // texts in place.
    QHash<int, Pantalla> leidas;
    const QJsonObject pantallas = doc.object().value(QStringLiteral("pantallas")).toObject();
    for (auto it = pantallas.begin(); it != pantallas.end(); ++it) {
        bool ok = false;
        const int id = it.key().toInt(&ok);
        // Keys that are not whole numbers are skipped without failing the load.
        if (!ok) continue;
        const QJsonObject o = it.value().toObject();
        Pantalla p;
        p.titulo = o.value(QStringLiteral("titulo")).toString();
        p.texto = o.value(QStringLiteral("texto")).toString();
        const QJsonObject estados = o.value(QStringLiteral("estados")).toObject();
        for (auto e = estados.begin(); e != estados.end(); ++e) {
            const int n = e.key().toInt(&ok);
            if (ok) p.estados.insert(n, e.value().toString());
        }
        leidas.insert(id, p);
    }
    m_pantallas = leidas;
    return true;
}

QString cHelp::Help(int helpId, int helpStatus)
{
    if (helpId == -1 || helpStatus == -1) return QString();
    const auto it = m_pantallas.constFind(helpId);
    if (it == m_pantallas.constEnd()) return QString();
    // Another entry of the same screen leaves the page alone, so the reader's scroll position
    // survives.
    if (m_actual != helpId) {
        m_actual = helpId;
        QString html = QStringLiteral("<h3>") + it->titulo.toHtmlEscaped() + QStringLiteral("</h3>");
        for (const QString& parrafo : it->texto.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
            html += QStringLiteral("<p>") + parrafo.toHtmlEscaped() + QStringLiteral("</p>");
        setHtml(html);
    }
    return it->estados.value(helpStatus);
}
