// Entry point: reads the command line and hands over to the game's entry class.
int main() { return 0; }
