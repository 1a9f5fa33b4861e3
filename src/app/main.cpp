#include "app/CommandLine.h"
#include "app/GameApp.h"

int main(int argc, char** argv) {
    Options options;
    if (const int code = ParseCommandLine(argc, argv, options); code >= 0) return code;
    GameApp app(std::move(options));
    return app.Run();
}
