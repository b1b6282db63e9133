#pragma once

#include <string>

namespace XFramework {

/// What `xframework pack` is given.
struct PackOptions {
    /// The content folder.
    std::string source;
    /// A PEM file of the private key that signs the scripts.
    std::string key;
    /// The package to write.
    std::string out;
    /// Where to write what an update server offers; none when empty.
    std::string update;
};

/// Makes a package of a content folder. It checks the saved data against the type registry, signs the scripts,
/// derives the public key, finds each bundle's dependencies, names every bundle by the MD5 of its bytes, and writes
/// the manifest bundle, the bundle-hash table and the package. An update is laid out as the downloaded-bundle folder
/// is, with the language bundles, which only an update brings. The same input gives the same bytes.
class Packer {
public:
    /// Throws an Error of one line for the first mistake, and then writes nothing.
    static void Run(const PackOptions& options);
};

}  // namespace XFramework
