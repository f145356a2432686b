#pragma once
// A file dialog looked at and cancelled, as a clerk who opens it on a folder and closes it.
#include "common/Foto.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QTimer>
#include <functional>

namespace kvtest {

// Runs abre, which shows a modal file dialog, and cancels the dialog once it has listed its folder
// and drawn it (every icon and type it shows asked for). False when it listed nothing within ten
// seconds (then it is cancelled all the same). With foto named, its picture as it was cancelled
// (see Foto.h).
inline bool cierraTrasListar(const std::function<void()>& abre, const QString& foto = QString())
{
    bool listo = false;
    int vueltas = 0;
    QTimer reloj;
    reloj.setInterval(10);
    QObject::connect(&reloj, &QTimer::timeout, [&] {
        auto* d = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!d) return;
        auto* m = d->findChild<QFileSystemModel*>();
        const bool listado = m && m->rowCount(m->index(d->directory().absolutePath())) > 0;
        if (!listado && ++vueltas < 1000) return;
        d->grab();
        if (!foto.isEmpty()) kvtest::foto(foto, d);
        listo = listado;
        d->reject();
    });
    reloj.start();
    abre();
    return listo;
}

} // namespace kvtest
