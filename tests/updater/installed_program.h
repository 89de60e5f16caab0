#pragma once

#include "recordstore/folders.h"
#include "signing_key.h"
#include "update_site.h"
#include "updater/update_sequence.h"

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

// An installation before the update: the old program in its program directory, the old
// version file in the working folder's DATI_GEN and an old change description; and an update
// site on 127.0.0.1 with the maker's key pair, ready to publish a newer release.
class InstalledProgram {
public:
    static constexpr double InstalledDate = 42000; // 28/12/2014
    static constexpr double PublishedDate = 42100; // 07/04/2015
    static QByteArray oldProgram() { return QByteArrayLiteral("#!/bin/sh\necho VELARDO vecchio\n"); }
    static QByteArray newProgram() { return QByteArrayLiteral("#!/bin/sh\necho VELARDO nuovo\n"); }
    static QByteArray oldDescription() { return QByteArrayLiteral("modifiche della versione precedente"); }
    static QByteArray newDescription() { return QByteArrayLiteral("{\\rtf1 nuove funzioni}"); }

    explicit InstalledProgram(UpdateSite::Transport transport = UpdateSite::Transport::Http);

    // Publishes the new program signed with the maker's key, the version file of
    // PublishedDate and `description`.
    void publishSignedRelease(const QByteArray &description = newDescription());

    // The source as the updater's settings give it: this site, the maker's public key and, over
    // HTTPS, the site's certificate as the authority.
    UpdateSource source() const;

    const Folders &folders() const { return m_folders; }
    const UpdateTargets &targets() const { return m_targets; }
    QString programDirectory() const { return m_programDirectory; }

    QByteArray program() const;
    std::optional<double> installedVersion() const;
    QByteArray description() const;
    // Every file of the program directory and the working folder that is not one of the
    // installation's own (what a replacement could leave behind).
    QStringList strayFiles() const;

    UpdateSite site;
    // The site address the updater is given; empty for `site`.
    QString siteUrl;
    SigningKey makerKey = SigningKey::ed25519();

private:
    QTemporaryDir m_dir;
    QString m_programDirectory;
    Folders m_folders;
    UpdateTargets m_targets;
};
