// save_writer DATA_FOLDER: saves one generation after another, from the one that it finds, until it is killed.

#include <cstdio>
#include <exception>

#include "engine/base/Application.h"
#include "saving/SaveFormat.h"
#include "util/FileUtils.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: save_writer DATA_FOLDER\n", stderr);
        return 2;
    }
    Engine::Application::persistentDataPath = argv[1];
    const std::string name(Saving::SaveName);
    long generation = -1;
    try {
        const std::string found = XFramework::FileUtils::GetData(name);
        generation = found.empty() ? 0 : Saving::ParseSave(found).value_or(-1);
    } catch (const std::exception&) {
    }
    if (generation < 0) {
        std::fputs("save_writer: the save is not whole\n", stderr);
        return 1;
    }
    std::fputs("saving\n", stderr);
    for (;;) XFramework::FileUtils::SetData(name, Saving::MakeSave(++generation));
}
