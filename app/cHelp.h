#pragma once
// The help panel of the main window. The controls of the library ask it, through the connection
// control's FormHelp, for the help of the screen they belong to when they get the focus: the panel
// shows that screen's help and answers with the status-line text of the control's entry.
#include <QHash>
#include <QTextBrowser>

class cHelp : public QTextBrowser {
    Q_OBJECT
public:
    explicit cHelp(QWidget* parent = nullptr);

    // -1 in either argument: an empty text and nothing changes. Otherwise the panel shows the help
    // of screen helpId (when there is one) and the status text of its entry helpStatus is returned
    // (empty when the screen or the entry is missing).
    Q_INVOKABLE QString Help(int helpId, int helpStatus);

    int pantallaActual() const { return m_actual; }
    // Reads the help texts from a JSON document; false (and the texts kept) when it cannot be read.
    bool Cargar(const QByteArray& json);

private:
    struct Pantalla {
        QString titulo;
        QString texto;
        QHash<int, QString> estados;
    };
    QHash<int, Pantalla> m_pantallas;
    int m_actual = -1;
};
